#include "app/start_up.h"

#include "app/app_delegate.h"
#include "engine/log.h"

namespace {
constexpr int kDebugPriority = 3;
}  // namespace

void nativeStartUp(void*, void*) {
    engine::logTagged(kDebugPriority, "main", "%s", __func__);
    // The application base keeps the one instance; nothing deletes it.
    new AppDelegate();
}
