// VOSKHALNCrypt: the password cipher the toolkit offers adapters that keep the passwords
// of their data sources. A password is enciphered into a block of 256 bytes, which the
// adapter stores as 512 hexadecimal digits, and a candidate is checked against the stored
// text. Nothing inside the toolkit calls it.
//
// The block is authenticated encryption (AES-256-GCM): a version byte (authenticated, not
// enciphered), a fresh random nonce, the tag, and the password zero-padded to 227 bytes, so
// a password has at most 226 bytes. A block reveals nothing of its password but that it
// has at most 226 bytes, two encipherings of one password look unrelated, and a block that
// was altered or made under another key is refused. The key is the deployment's, never the program's: a data
// source's configuration names a key file that only its owner may open, and a cipher
// without a usable key refuses to encipher or check, saying why.
//
// A cipher keeps no state beyond its key and may be used by several threads at once.
// Clear passwords live only in the callers' buffers and in buffers the cipher wipes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/BRNAeadCipher.h"
#include "core/I18NString.h"

//! Enciphers passwords into blocks and checks candidates against stored blocks.
class VOSKHALNCrypt {
public:
    //! The bytes of an enciphered block.
    static constexpr size_t BLOCK_SIZE = 256;
    //! The room DecryptString needs: the block and a terminating zero.
    static constexpr size_t CLEAR_BUFFER_SIZE = BLOCK_SIZE + 1;
    //! The longest password a block holds, in bytes.
    static constexpr size_t MAX_PASSWORD_LENGTH = 226;
    //! The digits of a stored block.
    static constexpr size_t STORED_DIGITS = 2 * BLOCK_SIZE;
    //! The first byte of every block this cipher writes.
    static constexpr uint8_t BLOCK_VERSION = 1;

    //! The cipher of the data source `provider`, under the key in the file that its
    //! configuration parameter "PasswordKeyFile" names. Without a usable key the cipher
    //! is still made, and each operation that needs the key raises why there is none.
    explicit VOSKHALNCrypt(const I18NString& provider);
    //! A cipher under `key`, for an adapter that keeps the key in a store of its own.
    explicit VOSKHALNCrypt(const BRNAeadCipher::Key& key);
    ~VOSKHALNCrypt();
    VOSKHALNCrypt(const VOSKHALNCrypt&) = delete;
    VOSKHALNCrypt& operator=(const VOSKHALNCrypt&) = delete;

    //! `buffer` holds a zero-terminated password and has room for BLOCK_SIZE bytes; on
    //! return it holds the enciphered block. A password of more than MAX_PASSWORD_LENGTH
    //! bytes is refused and the buffer left as it was.
    void EncryptString(char* buffer) const;
    //! `buffer` holds an enciphered block and has room for CLEAR_BUFFER_SIZE bytes; on
    //! return it holds the password, zero-padded to position BLOCK_SIZE. A block that was
    //! altered or made under another key is refused and the buffer left as it was.
    void DecryptString(char* buffer) const;
    //! 0 when `candidate` is the password of the block `storedText` (hexadecimal digits,
    //! either case), 1 when it is not. A stored text that is not a whole block (a clear
    //! password in hexadecimal, or nothing) matches no candidate.
    int NeedPassword(const char* storedText, const char* candidate) const;
    //! The value 0 to 15 of one hexadecimal digit.
    static int CtoB(char digit);

private:
    //! The cipher under the key, or the error that says why there is none.
    const BRNAeadCipher& RequireKey(const char* operationName) const;

    std::unique_ptr<BRNAeadCipher> m_cipher;  //!< null without a usable key
    I18NString m_provider;                     //!< for the error without a key
    I18NString m_keyFile;                      //!< the unusable key file; empty when none was named
};
