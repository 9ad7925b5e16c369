// Where the host logger's entries go. A sink receives each entry a logger records; the
// host installs sinks through TRZLog::setSink, for every logger or for one. Host threads
// log concurrently, so every sink guards itself.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "core/I18NString.h"

//! One recorded entry.
struct TRZLogEntry {
    I18NString component;  //!< the component the logger was asked for under ("VOSK")
    I18NString logger;     //!< the logger's name ("DataQuery.Perf")
    int level = 0;         //!< the logger's level
    I18NString text;       //!< what was logged
};

//! Receives log entries; implementations must accept calls from several threads at once.
class TRZLogSink {
public:
    virtual ~TRZLogSink();
    //! Records one entry.
    virtual void write(const TRZLogEntry& entry) = 0;
};

//! Keeps the entries in memory, for tests and diagnostics.
class TRZMemoryLogSink : public TRZLogSink {
public:
    void write(const TRZLogEntry& entry) override;
    //! A copy of the entries recorded so far, in order.
    std::vector<TRZLogEntry> entries() const;
    //! Forgets every entry.
    void clear();

private:
    mutable std::mutex m_lock;
    std::vector<TRZLogEntry> m_entries;
};

//! Writes each entry as one line "component logger: text" to standard error or to a file.
class TRZStreamLogSink : public TRZLogSink {
public:
    //! A sink writing to standard error.
    TRZStreamLogSink();
    //! A sink appending to the file at `path`; isOpen() tells whether it could be opened.
    explicit TRZStreamLogSink(const std::string& path);
    ~TRZStreamLogSink() override;
    TRZStreamLogSink(const TRZStreamLogSink&) = delete;
    TRZStreamLogSink& operator=(const TRZStreamLogSink&) = delete;

    //! Whether entries reach their destination (a file that failed to open swallows them).
    bool isOpen() const { return m_out != nullptr; }
    void write(const TRZLogEntry& entry) override;

private:
    std::mutex m_lock;
    std::FILE* m_out;
    bool m_ownsFile;
};
