// scheduler.h - one-shot calls after a delay, and the engine's frame updates.
//
// A one-shot call belongs to a target node and is identified by a CallKey
// (normally made from the member method it calls). Rules:
//  - at most one pending call per key and target: scheduling a key that is
//    still pending adds nothing and leaves its due time unchanged;
//  - a call counts down only while its target is running (in the running
//    scene); cancelAll() drops a target's pending calls, which the node does
//    when it leaves the scene and when it is destroyed;
//  - due calls fire in the order they were scheduled, each once, with the
//    delay they were given as argument.
// Frame updates are the engine's own per-frame work (particle systems); the
// game itself runs on one-shot calls and actions only.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Node;

class CallKey {
public:
    template <class T>
    static CallKey of(void (T::*method)(float)) {
        CallKey key;
        key.id_.assign(typeid(T).name());
        key.id_.push_back('\0');
        key.id_.append(reinterpret_cast<const char*>(&method), sizeof method);
        return key;
    }
    static CallKey named(const std::string& name) {
        CallKey key;
        key.id_ = name;
        return key;
    }
    bool operator==(const CallKey& o) const { return id_ == o.id_; }

private:
    std::string id_;
};

class Scheduler {
public:
    using Call = std::function<void(float)>;

    void scheduleOnce(Node* target, const CallKey& key, float delay, Call call);
    bool isScheduled(const Node* target, const CallKey& key) const;
    // Drops the target's pending one-shot calls (not its frame update).
    void cancelAll(const Node* target);
    std::size_t pendingCount() const;

    // Runs update(dt) every frame while target is running, until removed.
    void addFrameUpdate(Node* target, std::function<void(float)> update);
    void removeFrameUpdate(const Node* target);

    // Advances time by dt seconds: counts down and fires due calls, then runs
    // the frame updates. Calls scheduled while this runs start counting on
    // the next tick.
    void tick(double dt);

private:
    void compact();  // forgets fired, cancelled and removed entries

    struct Pending {
        Node* target;
        CallKey key;
        float delay;
        double remaining;
        Call call;
        bool cancelled;
    };
    struct FrameUpdate {
        Node* target;
        std::function<void(float)> update;
        bool removed;
    };
    std::vector<Pending> pending_;
    std::vector<FrameUpdate> updates_;
    int ticking_ = 0;
};

}  // namespace engine
