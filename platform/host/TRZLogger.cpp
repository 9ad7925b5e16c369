// The logger registry and the choice of a logger's sink. Both tables live for the whole
// process (never destroyed), so loggers that static holders release at exit still find
// them. A logger's count is decremented only under the registry lock: the release that
// reaches zero and a lookup that would hand the same logger out again cannot interleave.
// Lookups compare views of the names instead of copies: a release runs in destructors,
// where running out of memory would end the process, and isOn runs before every entry.
#include "host/TRZLogger.h"

#include <map>
#include <mutex>
#include <string_view>
#include <utility>

namespace {
using LoggerKey = std::pair<std::u16string, std::u16string>;
//! A component and logger name as they are, without copies.
using LoggerKeyView = std::pair<std::u16string_view, std::u16string_view>;

//! Orders keys and views alike, so that a view finds a key.
struct KeyLess {
    using is_transparent = void;
    static LoggerKeyView view(const LoggerKey& k) { return {k.first, k.second}; }
    static const LoggerKeyView& view(const LoggerKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return view(a) < view(b); }
};

struct Registry {
    std::mutex lock;
    std::map<LoggerKey, TRZLogger*, KeyLess> loggers;
};

struct Sinks {
    std::mutex lock;
    std::shared_ptr<TRZLogSink> all;
    std::map<LoggerKey, std::shared_ptr<TRZLogSink>, KeyLess> byLogger;
    std::atomic<int> installed{0};  //!< how many sinks are set: lets isOn skip the lock when none is
};

Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

Sinks& sinks() {
    static Sinks* s = new Sinks;
    return *s;
}

LoggerKey keyOf(const I18NString& component, const I18NString& name) { return {component.units(), name.units()}; }
LoggerKeyView viewOf(const I18NString& component, const I18NString& name) { return {component.units(), name.units()}; }

std::shared_ptr<TRZLogSink> sinkFor(const LoggerKeyView& key) {
    Sinks& s = sinks();
    if (s.installed.load(std::memory_order_acquire) == 0) return nullptr;
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.byLogger.find(key);
    return it != s.byLogger.end() ? it->second : s.all;
}
}  // namespace

TRZLogger::TRZLogger(const I18NString& component, const I18NString& name, int level)
    : m_component(component), m_name(name), m_level(level) {}

TRZLogger::~TRZLogger() = default;

int TRZLogger::isOn() const { return sinkFor(viewOf(m_component, m_name)) != nullptr; }

void TRZLogger::log(const I18NString& text) {
    // The sink is held while it writes, so a sink replaced meanwhile stays alive until then.
    if (auto sink = sinkFor(viewOf(m_component, m_name))) sink->write({m_component, m_name, m_level, text});
}

void TRZLogger::addReference() { m_count.fetch_add(1, std::memory_order_relaxed); }

void TRZLogger::removeReference() {
    Registry& r = registry();
    {
        std::lock_guard<std::mutex> guard(r.lock);
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        const auto it = r.loggers.find(viewOf(m_component, m_name));
        if (it != r.loggers.end()) r.loggers.erase(it);
    }
    delete this;
}

uint32_t TRZLogger::getReferenceCount() const { return m_count.load(std::memory_order_relaxed); }

BRNSmartPointer<TRZLogger> TRZLog::getLogger(const I18NString& component, const I18NString& name, int level) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    TRZLogger*& slot = r.loggers[keyOf(component, name)];
    if (!slot) slot = new TRZLogger(component, name, level);
    return BRNSmartPointer<TRZLogger>(slot);  // counts up under the lock
}

void TRZLog::setSink(std::shared_ptr<TRZLogSink> sink) {
    Sinks& s = sinks();
    std::shared_ptr<TRZLogSink> old;
    std::lock_guard<std::mutex> guard(s.lock);
    s.installed.fetch_add((sink ? 1 : 0) - (s.all ? 1 : 0), std::memory_order_release);
    old = std::exchange(s.all, std::move(sink));
}

void TRZLog::setSink(const I18NString& component, const I18NString& name, std::shared_ptr<TRZLogSink> sink) {
    Sinks& s = sinks();
    std::shared_ptr<TRZLogSink> old;
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.byLogger.find(viewOf(component, name));
    s.installed.fetch_add((sink ? 1 : 0) - (it != s.byLogger.end() ? 1 : 0), std::memory_order_release);
    if (it != s.byLogger.end()) {
        old = std::move(it->second);
        s.byLogger.erase(it);
    }
    if (sink) s.byLogger.emplace(keyOf(component, name), std::move(sink));
}

