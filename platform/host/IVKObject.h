// IVKObject: the root of the host's result interfaces (datasets, descriptions, iterators,
// row copies). The host deletes every result object through it. Its one operation beyond
// the destructor is reserved for the host; providers answer 0.
#pragma once

//! The root of the host's result interfaces.
class IVKObject {
public:
    IVKObject() = default;
    IVKObject(const IVKObject&) = delete;
    IVKObject& operator=(const IVKObject&) = delete;
    //! The host deletes result objects through this interface.
    virtual ~IVKObject();
    //! Reserved for the host; every provider class answers 0.
    virtual int ReservedOperation() = 0;
};
