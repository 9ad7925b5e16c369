// HXWLevelInfo: the host's description of one level of an edge's dimension, as a dataset
// description lists it for its rowsets. The provider makes one per level and hands it to
// the host, which owns it from then on.
#pragma once

#include <cstdint>

#include "core/I18NString.h"

class IVKMasterDataset;

//! The host's description of one level shown on an edge.
class HXWLevelInfo {
public:
    //! The level at `ordinal` of its hierarchy, named `name`, of the dataset `owner`.
    HXWLevelInfo(IVKMasterDataset* owner, uint32_t ordinal, const I18NString& name)
        : m_owner(owner), m_ordinal(ordinal), m_name(name) {}

    //! The master dataset the description belongs to.
    IVKMasterDataset* GetOwner() const { return m_owner; }
    //! The level's position in its hierarchy.
    uint32_t GetOrdinal() const { return m_ordinal; }
    //! The level's name.
    const I18NString& GetName() const { return m_name; }

private:
    IVKMasterDataset* m_owner;
    uint32_t m_ordinal;
    I18NString m_name;
};
