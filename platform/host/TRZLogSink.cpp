// The host logger's sinks: in memory, and lines to standard error or a file.
#include "host/TRZLogSink.h"

TRZLogSink::~TRZLogSink() = default;

void TRZMemoryLogSink::write(const TRZLogEntry& entry) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.push_back(entry);
}

std::vector<TRZLogEntry> TRZMemoryLogSink::entries() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_entries;
}

void TRZMemoryLogSink::clear() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_entries.clear();
}

TRZStreamLogSink::TRZStreamLogSink() : m_out(stderr), m_ownsFile(false) {}

TRZStreamLogSink::TRZStreamLogSink(const std::string& path)
    : m_out(std::fopen(path.c_str(), "a")), m_ownsFile(true) {}

TRZStreamLogSink::~TRZStreamLogSink() {
    if (m_ownsFile && m_out) std::fclose(m_out);
}

void TRZStreamLogSink::write(const TRZLogEntry& entry) {
    if (!m_out) return;
    // Build the whole line first: one write per entry keeps lines of threads apart.
    std::string line = entry.component.toUtf8() + " " + entry.logger.toUtf8() + ": " + entry.text.toUtf8() + "\n";
    std::lock_guard<std::mutex> guard(m_lock);
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fflush(m_out);
}
