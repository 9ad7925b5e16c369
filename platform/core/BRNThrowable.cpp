// The throwable family: back-traces, message texts and the raise helpers.
#include "core/BRNThrowable.h"

#include <exception>
#include <new>
#include <utility>

void BRNThrowable::addBackTrace(const BRNLocation& where, const char* operation, const char* tag) noexcept {
    try {
        m_backTrace.push_back({where, operation ? operation : "", tag ? tag : ""});
    } catch (...) {
        // Out of memory: the entry is lost, the exception itself must still travel.
    }
}

void BRNThrowable::hurl(const BRNLocation& where, const char* operation, const char* tag) {
    addBackTrace(where, operation, tag);
    // raise() is virtual, so the copy thrown has the most derived class. The entry must be added
    // before it, since the copy carries only the back-trace present at that moment.
    raise();
    std::terminate();  // raise() always throws; this only tells the compiler so
}

I18NString BRNThrowable::getMessageText() const { return I18NString("error ") + I18NString::fromInt(m_errorCode); }

const char* BRNThrowable::what() const noexcept {
    try {
        // The text is kept in a member so that the returned pointer outlives this call; the next
        // what() on the same object rewrites it.
        m_what = getMessageText().toUtf8();
    } catch (...) {
        // A literal needs no allocation, so this answer works even when building the text ran out
        // of memory.
        return "BRNThrowable";
    }
    return m_what.c_str();
}

BRNOutOfMemoryError::BRNOutOfMemoryError(long line, const char* sourceFile)
    : m_site{sourceFile ? sourceFile : "", line} {}
I18NString BRNOutOfMemoryError::getMessageText() const { return "out of memory"; }

BRNStdExceptionError::BRNStdExceptionError(const std::exception& e, std::exception_ptr original)
    : m_text(e.what() ? e.what() : ""), m_original(std::move(original)) {}

I18NString BRNStdExceptionError::getMessageText() const { return I18NString("standard exception: ") + I18NString(m_text); }

BRNAssertError::BRNAssertError(long line, const char* assertion, const char* sourceFile)
    : m_assertion(assertion ? assertion : ""), m_site{sourceFile ? sourceFile : "", line} {}
I18NString BRNAssertError::getMessageText() const { return I18NString("assertion failed: ") + I18NString(m_assertion); }

void brnRaiseStdException(const BRNLocation& where, const std::exception& e) {
    // Only the construction stands inside the try, because copying the text may itself run out of
    // memory. std::current_exception() gives the original only while a handler is active, so this
    // function has to be called from one.
    auto make = [&]() -> BRNStdExceptionError {
        try {
            return BRNStdExceptionError(e, std::current_exception());
        } catch (const std::bad_alloc&) {
            BRNOutOfMemoryError(where.line, where.file).hurl(where);
        }
    };
    make().hurl(where);
}
