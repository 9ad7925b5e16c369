// HostSession: what a host holds while it serves requests of one data source: the toolkit
// started with the in-memory provider's formatting service, and one connection with the
// cube of a description file loaded, connected in the run locale. kelvo-host opens one per
// run; the benchmark of the sample cube keeps one across its requests. The connection is
// deleted before the toolkit stops.
#pragma once

#include <memory>
#include <string>

#include "memory/MemConnection.h"

class HXWConnection;

//! The toolkit and one connected connection with a loaded cube.
class HostSession {
public:
    //! The run locale connections are connected in.
    static constexpr const char* RUN_LOCALE = "en";

    //! Starts the toolkit, loads the cube described at `cubePath` and connects; a refused
    //! description raises MemLoadError, a refused connect what the connection raised, each
    //! after the toolkit is stopped again.
    explicit HostSession(const std::string& cubePath);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    //! The connection as the host drives it.
    HXWConnection& Connection();

private:
    //! The toolkit's start, undone by its destructor, made before the connection and
    //! destroyed after it.
    struct Toolkit {
        Toolkit();
        ~Toolkit();
    };
    Toolkit m_toolkit;
    MemConnection m_connection;
};
