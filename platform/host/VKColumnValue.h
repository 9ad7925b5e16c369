// VKColumnValue: the host's record of one column value of a row, eight 64-bit words, as
// the provider fills it when the host reads an edge or cell row column by column. The
// texts and values the pointers name belong to the provider and stay valid until its next
// column operation.
#pragma once

#include <cstdint>

struct VKColumnValue {
    //! The host's nine column-property switches (numbered 1 to 9 in its documentation).
    struct ColumnProperties {
        uint32_t switches[9] = {1, 1, 1, 0, 1, 1, 1, 1, 1};
        bool isOn(int number) const { return number >= 1 && number <= 9 && switches[number - 1] != 0; }
    };

    // word 0
    uint32_t state = 1;     //!< result state: 0 ok, 1 null, 2 not applicable, 4, 8, 16, 32 errors
    uint32_t dataType = 0;  //!< BRNDBDatatype number, 0 for none
    // word 1
    uint32_t field1 = 0;
    uint32_t field2 = 0;
    // word 2
    uint64_t reserved = 0;
    // words 3 to 7
    const void* currencySymbol = nullptr;
    const void* formatText = nullptr;
    const void* propertySetIdText = nullptr;  //!< the format property-set id as decimal text
    const void* scaleSymbol = nullptr;
    const void* value = nullptr;
};

static_assert(sizeof(VKColumnValue) == 8 * sizeof(uint64_t), "the host reads eight 64-bit words");
