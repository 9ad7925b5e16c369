// Format property values and property sets: the kinds' texts and comparisons, and the
// set's order and equality. Ordering two values of different kinds is a broken
// invariant of whoever orders them (sets with mixed kinds under one name must not be
// ordered), while equality simply answers false.
#include "formatting/OVRAFormatPropertyValue.h"

#include <functional>

#include "foundation/OVRAInternalError.h"
#include "foundation/OVRAStringIds.h"
#include "formatting/OVRAFormatService.h"
#include "util/VOSKI18Nres.h"

namespace OVRAFormat {

namespace {

//! Folds `value` into the hash `seed`.
size_t Combine(size_t seed, size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

}  // namespace

// The derived kinds start from this hash and fold their value in, so a number 1 and a boolean 1
// start from different seeds.
size_t FormatPropertyValue::Hash() const { return std::hash<int32_t>()(GetPropertyType()); }

// --- number ---------------------------------------------------------------------------

bool NumberFormatPropertyValue::IsEmpty() const { return m_value == GetEmptyValue(); }

I18NString NumberFormatPropertyValue::GetStringValue() const { return FormattingService::ToString(m_value); }

bool NumberFormatPropertyValue::operator==(const FormatPropertyValue& other) const {
    // The kind is tested first because the cast is valid only for a number. The doubles are
    // compared exactly, without a tolerance.
    return other.GetPropertyType() == NUMBER_VALUE &&
           m_value == static_cast<const NumberFormatPropertyValue&>(other).m_value;
}

// 0.0 and -0.0 are equal, so both hash as 0.0.
size_t NumberFormatPropertyValue::Hash() const {
    return Combine(FormatPropertyValue::Hash(), std::hash<double>()(m_value == 0.0 ? 0.0 : m_value));
}

bool NumberFormatPropertyValue::operator<(const FormatPropertyValue& other) const {
    // Equality can answer false across kinds, but an order between a number and a text has no
    // meaning, so the check comes before the cast and raises.
    if (other.GetPropertyType() != NUMBER_VALUE) OVRA_INTERNAL_ERROR("NumberFormatPropertyValue::operator<");
    return m_value < static_cast<const NumberFormatPropertyValue&>(other).m_value;
}

// --- text -----------------------------------------------------------------------------

I18NString TextFormatPropertyValue::GetEmptyValue() { return VOSKI18Nres::getString(OVRAStr::EmptyText); }

bool TextFormatPropertyValue::IsEmpty() const { return m_value == VOSKI18Nres::getString(OVRAStr::EmptyText); }

bool TextFormatPropertyValue::operator==(const FormatPropertyValue& other) const {
    return other.GetPropertyType() == TEXT_VALUE && m_value == static_cast<const TextFormatPropertyValue&>(other).m_value;
}

size_t TextFormatPropertyValue::Hash() const {
    // The text is hashed in full, matching operator==, which compares the same member.
    return Combine(FormatPropertyValue::Hash(), std::hash<I18NString>()(m_value));
}

bool TextFormatPropertyValue::operator<(const FormatPropertyValue& other) const {
    if (other.GetPropertyType() != TEXT_VALUE) OVRA_INTERNAL_ERROR("TextFormatPropertyValue::operator<");
    return m_value < static_cast<const TextFormatPropertyValue&>(other).m_value;
}

// --- boolean --------------------------------------------------------------------------

I18NString BooleanFormatPropertyValue::GetStringValue() const { return FormattingService::BooleanToString(m_value); }

bool BooleanFormatPropertyValue::operator==(const FormatPropertyValue& other) const {
    // Compares the integers as held. CreatePropertyValue and CreateEmptyValue make only 0 and 1;
    // Hash and operator< use the same integer, so the three agree.
    return other.GetPropertyType() == BOOLEAN_VALUE &&
           m_value == static_cast<const BooleanFormatPropertyValue&>(other).m_value;
}

size_t BooleanFormatPropertyValue::Hash() const {
    return Combine(FormatPropertyValue::Hash(), std::hash<int32_t>()(m_value));
}

bool BooleanFormatPropertyValue::operator<(const FormatPropertyValue& other) const {
    if (other.GetPropertyType() != BOOLEAN_VALUE) OVRA_INTERNAL_ERROR("BooleanFormatPropertyValue::operator<");
    return m_value < static_cast<const BooleanFormatPropertyValue&>(other).m_value;
}

// --- sets -----------------------------------------------------------------------------

FormatPropertyValueList& FormatPropertyValueList::operator=(const FormatPropertyValueList& other) {
    // Only the map is assigned. The reference count in the base belongs to this object and its
    // holders, not to its contents, and must stay untouched.
    if (this != &other) m_values = other.m_values;
    return *this;
}

void FormatPropertyValueList::AddPropertyValue(const BRNSmartPointer<FormatPropertyValue>& value) {
    if (!value) return;
    // One map insertion either completes or leaves the set as it was.
    I18NString name = BRN_GUARDED(value->GetPropertyName());
    // The key is taken from the value itself, which keeps key and value name the same. An existing
    // entry of that name has its value replaced, so the set does not grow.
    BRN_GUARDED(m_values.insert_or_assign(std::move(name), value));
}

BRNSmartPointer<FormatPropertyValue> FormatPropertyValueList::GetPropertyValue(const I18NString& name) const {
    // Uses find because the map's operator[] would insert a null value for an unknown name, and
    // the comparisons and Hash dereference every value without a test.
    auto found = m_values.find(name);
    return found == m_values.end() ? BRNSmartPointer<FormatPropertyValue>() : found->second;
}

BRNSmartPointer<FormatPropertyValueList> FormatPropertyValueList::Copy() const {
    // The new set has its own map, so adding or removing values there leaves this set alone
    // although both point to the same value objects.
    return BRN_GUARDED(BRNSmartPointer<FormatPropertyValueList>(new FormatPropertyValueList(*this)));
}

FormatType FormatPropertyValueList::GetFormatType() const {
    BRNSmartPointer<FormatPropertyValue> type = GetPropertyValue(VOSKI18Nres::getString(OVRAStr::FormatTypeProperty));
    if (!type) return NO_FORMAT;
    if (type->GetPropertyType() != TEXT_VALUE) OVRA_INTERNAL_ERROR("FormatPropertyValueList::GetFormatType");
    // A set does not come from a rules element, so an empty one is passed where the rules readers
    // pass theirs.
    return FormattingService::DetermineFormatType(type->GetStringValue(), BRNIDOM_Element());
}

bool FormatPropertyValueList::operator==(const FormatPropertyValueList& other) const {
    // With equal sizes and unique names, finding each of this set's names in the other proves that
    // the names are the same, so no second pass is needed.
    if (m_values.size() != other.m_values.size()) return false;
    for (const auto& [name, value] : m_values) {
        auto found = other.m_values.find(name);
        // Compares the values, not the pointers, so sets built separately can be equal. Two kinds
        // under one name make the sets unequal without raising.
        if (found == other.m_values.end() || !(*value == *found->second)) return false;
    }
    return true;
}

size_t FormatPropertyValueList::Hash() const {
    size_t hash = std::hash<size_t>()(m_values.size());
    // Combine depends on the order of its inputs. The map is walked in name order, so equal sets
    // fold alike however they were filled.
    for (const auto& [name, value] : m_values) hash = Combine(Combine(hash, std::hash<I18NString>()(name)), value->Hash());
    return hash;
}

bool FormatPropertyValueList::operator<(const FormatPropertyValueList& other) const {
    // Deciding by size first also lets the loop advance both iterators while testing only one for
    // its end.
    if (m_values.size() != other.m_values.size()) return m_values.size() < other.m_values.size();
    for (auto mine = m_values.begin(), theirs = other.m_values.begin(); mine != m_values.end(); ++mine, ++theirs) {
        if (mine->first != theirs->first) return mine->first < theirs->first;
        // Values are compared only under the same name. For {a=2, b=0} and {a=2, b=3}, a is
        // neither less nor unequal, so the loop goes on, and 0 < 3 at b answers true. With the
        // sides swapped, b is not less but unequal, which answers false.
        if (*mine->second < *theirs->second) return true;
        if (!(*mine->second == *theirs->second)) return false;
    }
    // Equal sets are not less than each other, as the strict order of sorted containers requires.
    return false;
}

bool operator==(const std::vector<FormatPropertyValueList>& left, const std::vector<FormatPropertyValueList>& right) {
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i] != right[i]) return false;
    return true;
}

bool operator<(const std::vector<FormatPropertyValueList>& left, const std::vector<FormatPropertyValueList>& right) {
    // Length comes before content, unlike the standard vector order: one set sorts before any two,
    // whatever they hold.
    if (left.size() != right.size()) return left.size() < right.size();
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i] != right[i]) return left[i] < right[i];
    return false;
}

}  // namespace OVRAFormat
