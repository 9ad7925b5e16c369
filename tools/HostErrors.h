// HostErrors: how kelvo-host shows what went wrong on standard error. A host exception
// shows each of its catalogue messages with the exception's code and the message number;
// when it carries the query's error document, each error of the document is shown with
// its own code, the number of its message and the element path it was found at.
#pragma once

#include <iosfwd>
#include <string>

class BRNThrowable;

//! The error lines of kelvo-host.
class HostErrors {
public:
    //! One line "kelvo-host: `text`".
    static void Line(std::ostream& err, const std::string& text);
    //! The messages of `error` (a host exception or any other toolkit throwable).
    static void Report(std::ostream& err, const BRNThrowable& error);
    //! `text` with control characters written as \xNN, for texts read from outside.
    static std::string Printable(const std::string& text);
};
