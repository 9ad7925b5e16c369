// BRNSmartPointer: the intrusive smart pointer of platform and toolkit objects.
// It works with any class that offers addReference() and removeReference(): the
// platform's BRNReferenceCount (virtual, counted as the class decides) and the
// toolkit's element and counted bases (plain, non-atomic counts that start at 0).
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <class T>
class BRNSmartPointer {
public:
    BRNSmartPointer() = default;
    BRNSmartPointer(std::nullptr_t) {}  // NOLINT
    BRNSmartPointer(T* p) : m_ptr(p) { retain(m_ptr); }  // NOLINT: taking a new object is the common case
    BRNSmartPointer(const BRNSmartPointer& o) : m_ptr(o.m_ptr) { retain(m_ptr); }
    BRNSmartPointer(BRNSmartPointer&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    BRNSmartPointer(const BRNSmartPointer<U>& o) : m_ptr(o.get()) { retain(m_ptr); }  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    BRNSmartPointer(BRNSmartPointer<U>&& o) noexcept : m_ptr(o.release()) {}  // NOLINT
    ~BRNSmartPointer() { drop(m_ptr); }

    //! Counts the new object up before the old one is released, so p may be the held object.
    BRNSmartPointer& operator=(T* p) {
        retain(p);
        T* old = std::exchange(m_ptr, p);
        drop(old);
        return *this;
    }
    BRNSmartPointer& operator=(const BRNSmartPointer& o) {
        if (this != &o) *this = o.m_ptr;
        return *this;
    }
    BRNSmartPointer& operator=(BRNSmartPointer&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(m_ptr, std::exchange(o.m_ptr, nullptr));
            drop(old);
        }
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    BRNSmartPointer& operator=(const BRNSmartPointer<U>& o) { return *this = static_cast<T*>(o.get()); }
    BRNSmartPointer& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool isNull() const { return m_ptr == nullptr; }
    void reset() { *this = nullptr; }

    //! Hands the held object over without counting it down (the caller takes the reference).
    T* release() { return std::exchange(m_ptr, nullptr); }

    template <class U>
    bool operator==(const BRNSmartPointer<U>& o) const { return m_ptr == o.get(); }
    bool operator==(const T* p) const { return m_ptr == p; }
    bool operator==(std::nullptr_t) const { return m_ptr == nullptr; }

private:
    static void retain(T* p) { if (p) p->addReference(); }
    static void drop(T* p) { if (p) p->removeReference(); }

    T* m_ptr = nullptr;
};

//! A checked down-cast that keeps the count (null when the object is not a U).
template <class U, class T>
BRNSmartPointer<U> brnDynamicCast(const BRNSmartPointer<T>& p) {
    return BRNSmartPointer<U>(dynamic_cast<U*>(p.get()));
}

template <class T>
struct std::hash<BRNSmartPointer<T>> {
    size_t operator()(const BRNSmartPointer<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};
