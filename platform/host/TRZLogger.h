// The host logger. TRZLog hands out one counted logger per component and logger name;
// a logger records its entries into the sink installed for it, else into the sink
// installed for every logger, and is off (records nothing) when there is neither.
// Loggers are shared by every host thread: a logger counts itself (the platform's counted
// base lets a class count as it needs) so that its last release and a lookup of the same
// name, which would hand it out again, are serialised by the registry's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "core/BRNReferenceCount.h"
#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "host/TRZLogSink.h"

//! A named logger of a component; made only by TRZLog::getLogger.
class TRZLogger : public BRNReferenceCount {
public:
    TRZLogger(const TRZLogger&) = delete;
    TRZLogger& operator=(const TRZLogger&) = delete;

    //! The component it was asked for under.
    const I18NString& getComponent() const { return m_component; }
    //! Its name within the component.
    const I18NString& getName() const { return m_name; }
    //! The level given when it was first asked for; carried by each entry.
    int getLevel() const { return m_level; }

    //! Non-zero when a sink records this logger's entries; callers build texts only then.
    int isOn() const;
    //! Records one entry; nothing happens when the logger is off.
    void log(const I18NString& text);

    void addReference() override;
    //! The last release takes the logger out of the registry and deletes it.
    void removeReference() override;
    uint32_t getReferenceCount() const override;

private:
    friend class TRZLog;
    TRZLogger(const I18NString& component, const I18NString& name, int level);
    ~TRZLogger() override;

    I18NString m_component;
    I18NString m_name;
    int m_level;
    std::atomic<uint32_t> m_count{0};
};

//! The registry of loggers and their sinks.
class TRZLog {
public:
    //! The logger of `component` and `name`: the same object as long as any holder keeps it,
    //! whatever `level` later calls give.
    static BRNSmartPointer<TRZLogger> getLogger(const I18NString& component, const I18NString& name, int level);

    //! Installs the sink of every logger that has none of its own; null removes it.
    static void setSink(std::shared_ptr<TRZLogSink> sink);
    //! Installs the sink of the logger `name` of `component`, also before it exists; null removes it.
    static void setSink(const I18NString& component, const I18NString& name, std::shared_ptr<TRZLogSink> sink);
};
