// The installed host configuration and the host log.
#include "host/HXWDispatcher.h"

#include <mutex>
#include <utility>

namespace {
// The lock and the configuration slot are function-local statics, built on first use, so a call
// made during another file's static initialisation still finds them constructed.
std::mutex& configurationLock() {
    static std::mutex lock;
    return lock;
}
std::unique_ptr<HXWConfiguration>& installed() {
    static std::unique_ptr<HXWConfiguration> configuration;
    return configuration;
}
}  // namespace

HXWConfiguration* HXWDispatcher::GetConfiguration() {
    std::lock_guard<std::mutex> guard(configurationLock());
    return installed().get();
}

void HXWDispatcher::SetConfiguration(std::unique_ptr<HXWConfiguration> configuration) {
    // Declared outside the locked block so that the replaced configuration is destroyed after the
    // mutex is released; a destructor calling back into GetConfiguration would otherwise lock it
    // twice.
    std::unique_ptr<HXWConfiguration> old;
    {
        std::lock_guard<std::mutex> guard(configurationLock());
        old = std::exchange(installed(), std::move(configuration));
    }
}

BRNSmartPointer<TRZLogger> HXWDispatcher::GetLog() { return TRZLog::getLogger("HXW", "Dispatcher", 1); }
