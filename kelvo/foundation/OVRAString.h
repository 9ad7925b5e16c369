// Pooled strings. Query evaluation makes and drops texts at a high rate, so each
// connection keeps a pool of reusable text buffers (OVRAStringInternal) and lends them
// out through the handle OVRAString: the buffer keeps its storage between borrowers, and
// the last buffer given back is the first handed out again.
#pragma once

#include <cstdint>

#include "core/I18NConverter.h"
#include "core/I18NString.h"

class OVRAConnection;

//! One pooled text buffer of a connection.
class OVRAStringInternal {
public:
    OVRAStringInternal() = default;
    OVRAStringInternal(const OVRAStringInternal&) = delete;
    OVRAStringInternal& operator=(const OVRAStringInternal&) = delete;

    //! The text, for reading and writing in place.
    I18NString& String() { return m_text; }
    //! Converts `length` bytes with `converter` into the text, reusing its storage.
    void Set(I18NConverter& converter, const char* bytes, unsigned int length);

private:
    friend class OVRAConnection;
    friend class OVRAString;

    //! Where the buffer is: with its connection, with a borrower, or with a borrower whose
    //! connection is gone (the handle then deletes the buffer itself).
    enum Lending_e { IN_POOL, LENT, ORPHANED };

    I18NString m_text;
    Lending_e m_lending = IN_POOL;
};

//! A text borrowed from a connection's pool for the handle's lifetime.
class OVRAString {
public:
    //! Borrows a buffer from `connection` holding the empty text; a null connection is the internal error.
    explicit OVRAString(OVRAConnection* connection);
    //! Borrows a buffer holding `text`.
    OVRAString(OVRAConnection* connection, const I18NString& text);
    //! Gives the buffer back to the connection; never throws.
    ~OVRAString();
    OVRAString(const OVRAString&) = delete;
    OVRAString& operator=(const OVRAString&) = delete;

    //! Converts zero-terminated bytes with the connection's converter; null is the internal error.
    OVRAString& operator=(const char* bytes);
    //! Copies the text.
    OVRAString& operator=(const I18NString& text);

    //! The text, for reading and writing in place.
    operator I18NString&() { return m_internal->String(); }      // NOLINT: the handle stands for its text
    operator const I18NString&() const { return m_internal->String(); }  // NOLINT
    //! The text, where a conversion would not be picked.
    I18NString& str() { return m_internal->String(); }
    const I18NString& str() const { return m_internal->String(); }

    //! Appends `text` and answers the whole text.
    const I18NString& append(const I18NString& text) { return m_internal->String().append(text); }
    //! Erases `count` code units from `start` and answers the text.
    I18NString& erase(int start, int count) { return m_internal->String().erase(start, count); }

private:
    OVRAStringInternal* m_internal = nullptr;
    OVRAConnection* m_connection = nullptr;
};
