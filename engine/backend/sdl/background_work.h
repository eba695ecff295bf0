// background_work.h - slow work off the main thread, its results back on it.
//
// One thread of its own runs the work given to it, one piece at a time, in
// the order given. Each piece returns what is to be done with its result,
// and that is handed to `post`, which must run it on the main thread (the
// window posts it to its event queue). So the state that the main thread
// keeps is only ever touched there, and needs no lock.
//
//   BackgroundWork work(post);
//   work.add([path] {
//       auto sound = load(path);                  // on the work's thread
//       return [sound] { play(sound); };          // on the main thread
//   });
//
// Destroying it waits for the piece that runs now and drops the rest. A
// result posted but not yet run when its owner is gone must not run: the
// owner checks for that (a weak pointer, say). The work may call SDL: the
// thread lets go of what SDL keeps for it (its error text) when it ends.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class BackgroundWork {
public:
    using Result = std::function<void()>;
    using Work = std::function<Result()>;
    using Post = std::function<void(Result)>;

    explicit BackgroundWork(Post post) : post_(std::move(post)), thread_([this] { run(); }) {}
    ~BackgroundWork() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            waiting_.clear();
        }
        added_.notify_one();
        thread_.join();
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void add(Work work) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            waiting_.push_back(std::move(work));
        }
        added_.notify_one();
    }

private:
    void run() {
        for (;;) {
            Work work;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                added_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                if (stopping_) break;
                work = std::move(waiting_.front());
                waiting_.pop_front();
            }
            if (Result result = work()) post_(std::move(result));
        }
        SDL_TLSCleanup();
    }

    Post post_;
    std::mutex mutex_;
    std::condition_variable added_;
    std::deque<Work> waiting_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts running once the rest is made
};

}  // namespace engine
