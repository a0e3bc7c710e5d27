#include "platform/user/work_off_thread.h"

#include <chrono>
#include <future>
#include <thread>

#include "platform/user/user_services.h"

namespace user {

void RunOffThread(const std::function<void()>& work) {
  std::packaged_task<void()> task(work);
  std::future<void> done = task.get_future();
  std::thread worker(std::move(task));
  // The thread ends before this returns, also when serving the window raises.
  struct Joined {
    std::thread& worker;
    ~Joined() { worker.join(); }
  } joined{worker};
  while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) DoEvents();
  done.get();
}

}  // namespace user
