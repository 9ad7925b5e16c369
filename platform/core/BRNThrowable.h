// The throwable family of the platform: every error that crosses a library boundary is
// one of these. Each carries an error code and a back-trace of the places it passed:
// the raise site adds the first entry (tag "BRN_THROW") and every handler that passes
// it on adds its own (tag "BRN_RETHROW").
#pragma once

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "core/I18NString.h"

//! Where an exception was raised or passed on.
struct BRNLocation {
    const char* file = "";
    long line = 0;
};
#define BRN_HERE (BRNLocation{__FILE__, __LINE__})

//! One entry of a back-trace.
struct BRNBackTraceEntry {
    BRNLocation location;
    std::string operation;  //!< may be empty
    std::string tag;        //!< "BRN_THROW" or "BRN_RETHROW"
};

//! Base of every platform and toolkit exception.
class BRNThrowable : public std::exception {
public:
    explicit BRNThrowable(long errorCode = 0) : m_errorCode(errorCode) {}
    ~BRNThrowable() override = default;

    long getErrorCode() const { return m_errorCode; }
    //! Appends a location to the back-trace. Never throws: when even that entry cannot be
    //! allocated, it is left out and the exception travels on as it is.
    void addBackTrace(const BRNLocation& where, const char* operation, const char* tag) noexcept;
    const std::vector<BRNBackTraceEntry>& getBackTrace() const { return m_backTrace; }

    //! The text shown to people: the formatted message of the exception.
    virtual I18NString getMessageText() const;
    const char* what() const noexcept override;

    //! Records the location with the tag and throws the exception as its own class.
    [[noreturn]] void hurl(const BRNLocation& where, const char* operation = nullptr, const char* tag = "BRN_THROW");

protected:
    //! Throws a copy of the most derived object; each class of the family overrides it.
    [[noreturn]] virtual void raise() const { throw *this; }

private:
    long m_errorCode;
    std::vector<BRNBackTraceEntry> m_backTrace;
    mutable std::string m_what;
};

//! An allocation failed.
class BRNOutOfMemoryError : public BRNThrowable {
public:
    BRNOutOfMemoryError(long line, const char* sourceFile);
    I18NString getMessageText() const override;
    const BRNLocation& getSite() const { return m_site; }

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    BRNLocation m_site;  //!< where the allocation failed
};

//! A standard exception met inside the platform or the toolkit.
class BRNStdExceptionError : public BRNThrowable {
public:
    //! Carries the text of `e` and, when given, the exception itself.
    explicit BRNStdExceptionError(const std::exception& e, std::exception_ptr original = nullptr);
    //! The what() text of the standard exception.
    const std::string& getStdText() const { return m_text; }
    //! The standard exception itself (null when it was not given), for std::rethrow_exception.
    const std::exception_ptr& getOriginal() const { return m_original; }
    I18NString getMessageText() const override;

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    std::string m_text;
    std::exception_ptr m_original;
};

//! A failed assertion of an invariant.
class BRNAssertError : public BRNThrowable {
public:
    BRNAssertError(long line, const char* assertion, const char* sourceFile = "");
    I18NString getMessageText() const override;
    //! Where the assertion failed.
    const BRNLocation& getSite() const { return m_site; }

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    std::string m_assertion;
    BRNLocation m_site;
};

// --- The throw conventions -------------------------------------------------------------

//! Raises `ex` (a BRNThrowable) recording this source line with the tag "BRN_THROW".
#define BRN_THROW(ex) (ex).hurl(BRN_HERE, nullptr, "BRN_THROW")
//! Same, naming the raising operation.
#define BRN_THROW_OP(ex, operation) (ex).hurl(BRN_HERE, (operation), "BRN_THROW")
//! Inside a handler of `BRNThrowable& e`: adds this location and passes the exception on.
#define BRN_RETHROW(e)                                       \
    do {                                                     \
        (e).addBackTrace(BRN_HERE, nullptr, "BRN_RETHROW"); \
        throw;                                               \
    } while (0)
//! Raises a BRNAssertError when the invariant does not hold.
#define BRN_ASSERT(cond) \
    do { if (!(cond)) BRNAssertError(__LINE__, #cond, __FILE__).hurl(BRN_HERE); } while (0)

//! Raises BRNStdExceptionError for `e` (the exception being handled) at `where`; when
//! copying its text itself runs out of memory, raises BRNOutOfMemoryError instead.
[[noreturn]] void brnRaiseStdException(const BRNLocation& where, const std::exception& e);

//! Runs `body` under the allocation conventions: std::bad_alloc becomes
//! BRNOutOfMemoryError, any other std::exception BRNStdExceptionError, and the
//! platform's own throwables pass on with this location added ("BRN_RETHROW").
//! Exceptions of any other kind pass on untouched.
template <class F>
decltype(auto) brnGuarded(const BRNLocation& where, F&& body) {
    try {
        return body();
    } catch (BRNThrowable& e) {
        e.addBackTrace(where, nullptr, "BRN_RETHROW");
        throw;
    } catch (const std::bad_alloc&) {
        BRNOutOfMemoryError(where.line, where.file).hurl(where);
    } catch (const std::exception& e) {
        brnRaiseStdException(where, e);
    }
}
#define BRN_GUARDED(expr) brnGuarded(BRN_HERE, [&]() -> decltype(auto) { return expr; })
