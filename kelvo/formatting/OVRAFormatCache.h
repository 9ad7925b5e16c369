// OVRAFormatCache: the format property sets of one connection, numbered. A result value
// carries only the id of its set; the cache turns an id back into the set (for the rules
// engine and the cell iterator) or into the format description the host receives, and
// gives equal sets one id, so that ids can be compared and cached. It also remembers the
// resolved format of every computed value by operation and operand sets, the operations'
// keywords, the format descriptions per run locale, the sets made by laying one set
// over another and those of rounded values.
//
// A registered set is never changed again. The cache belongs to its connection and is used
// by that connection's thread only: it takes no lock; only the resolution of a new kind of
// computed value enters the formatting services' process-wide lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BRNSmartPointer.h"
#include "core/I18NString.h"
#include "formatting/OVRAFormatLogText.h"
#include "formatting/OVRAFormatPropertyValue.h"

class OVRAConnection;

//! The operation that computed a value: an aggregation kind or an operation code.
struct OVRAOperationIdentifier {
    //! The type of `type` that marks an aggregation; any other value is an expression.
    static constexpr int32_t AGGREGATION = 1;
    //! The type of the result operators' expressions.
    static constexpr int32_t EXPRESSION = 0;

    int32_t type = EXPRESSION;
    //! An aggregateOp_e value for an aggregation, an applyOp_e code for an expression.
    uint32_t id = 0;

    bool operator<(const OVRAOperationIdentifier& other) const {
        return type != other.type ? type < other.type : id < other.id;
    }
};

//! What a computed value's format is resolved and remembered under.
struct OVRAExpressionCacheKey {
    OVRAOperationIdentifier operation;
    //! The operands' property-set ids, in operand order.
    std::vector<uint32_t> operands;

    //! A key's fields without a copy of the ids: what a lookup is made with.
    struct View {
        OVRAOperationIdentifier operation;
        std::span<const uint32_t> operands;
    };
    View view() const { return {operation, operands}; }

    //! The order of keys and views alike, so that a key is looked up without being made.
    struct Order {
        using is_transparent = void;
        //! By operation, then fewer operands first, then the ids position by position.
        static bool Less(const View& a, const View& b);
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return Less(ViewOf(a), ViewOf(b)); }

    private:
        static View ViewOf(const OVRAExpressionCacheKey& key) { return key.view(); }
        static const View& ViewOf(const View& view) { return view; }
    };

    //! By operation, then fewer operands first, then the ids position by position.
    bool operator<(const OVRAExpressionCacheKey& other) const { return Order::Less(view(), other.view()); }
};

//! The numbered format property sets of one connection and the caches around them.
class OVRAFormatCache {
public:
    //! No property set.
    static constexpr uint32_t NO_CACHE_ID = 0;
    //! The empty set.
    static constexpr uint32_t EMPTY_PROPERTY_SET_ID = 1;
    //! The set of a query's constants: format type "constantFormat".
    static constexpr uint32_t QUERY_CONSTANT_PROPERTY_SET_ID = 2;
    //! The general number format: "numberFormat", no grouping, no decimals.
    static constexpr uint32_t GENERAL_FORMAT_PROPERTY_SET_ID = 3;

    //! A format description's key: the set and the run locale's name (by its CRC).
    struct FormatStringKey {
        uint32_t setId;
        uint32_t localeKey;
        bool operator<(const FormatStringKey& other) const {
            return setId != other.setId ? setId < other.setId : localeKey < other.localeKey;
        }
        bool operator==(const FormatStringKey& other) const = default;
    };

    using PropertySetPtr = BRNSmartPointer<OVRAFormat::FormatPropertyValueList>;

    //! An empty cache of no connection yet; ids start at 1.
    OVRAFormatCache();
    OVRAFormatCache(const OVRAFormatCache&) = delete;
    OVRAFormatCache& operator=(const OVRAFormatCache&) = delete;
    ~OVRAFormatCache();

    //! Binds the cache to its connection and registers sets 1 to 3; connecting again finds them.
    void Initialize(OVRAConnection* connection);

    // --- the register of sets ---------------------------------------------------------------
    //! The id of an equal set already registered, or of `set` registered under a new id.
    //! Sets are found by a hash of their content, so the cost does not grow with their number.
    uint32_t AddPropertySet(const PropertySetPtr& set);
    //! The registered set (shared, never to be changed); null for an id not registered.
    PropertySetPtr GetPropertySet(uint32_t id) const;
    //! The id of the base set with every value of `modification` laid over it.
    uint32_t ModifyPropertySet(uint32_t baseId, const PropertySetPtr& modification);
    //! The id of the base set with the decimal size a rounding to `digits` gives, made
    //! once per base set and digits.
    uint32_t RoundedPropertySet(uint32_t baseId, double digits);
    //! The id, in the connection's string set, of the set's format description in the
    //! connection's run locale: well-formed XML whatever the values hold.
    uint32_t GetFormatStringId(uint32_t id);
    //! Logs the set's values (or that there is no such set) when the formatting logger is on.
    void DumpPropertySet(uint32_t id);

    // --- formats of computed values ------------------------------------------------------------
    //! The id of the set the rules resolve for `operation` over the operands' sets, resolved
    //! once per operation and operand ids; the empty set when nothing could be resolved.
    //! With the formatting logger off a failed resolution is not tried again; with it on it
    //! is, so that every value logs why.
    uint32_t GetResultProperties(OVRAOperationIdentifier operation, const std::vector<uint32_t>& operandIds);
    //! The same for `count` ids at `operandIds`; a repeat allocates nothing.
    uint32_t GetResultProperties(OVRAOperationIdentifier operation, const uint32_t* operandIds, size_t count);
    //! The keyword the rules know the operation by; empty when it has none.
    I18NString GetMdxKeyword(OVRAOperationIdentifier operation);
    //! The text of a result-cache key in log messages: the keyword and the operand ids.
    I18NString CacheKeyToString(const OVRAExpressionCacheKey& key);

private:
    //! Whether the connection's formatting logger is on; messages are built only then.
    bool IsLogging() const;
    //! Writes a message to the connection's formatting logger.
    void Log(const OVRAFormat::LogText& message) const;
    //! The text of an id in the connection's string set.
    const I18NString& StringOf(uint32_t stringId) const;

    //! The registered sets: set id n at n - 1, since ids are handed out one after another.
    std::vector<PropertySetPtr> m_sets;
    //! The ids of the registered sets by the hash of their content.
    std::unordered_multimap<size_t, uint32_t> m_setsByHash;
    std::map<OVRAExpressionCacheKey, uint32_t, OVRAExpressionCacheKey::Order> m_resultCache;
    //! The keys whose resolution failed.
    std::set<OVRAExpressionCacheKey, OVRAExpressionCacheKey::Order> m_unresolved;
    std::map<FormatStringKey, uint32_t> m_formatStrings;
    std::map<OVRAOperationIdentifier, uint32_t> m_keywordCache;
    std::map<std::vector<uint32_t>, uint32_t> m_derivedSets;
    //! The sets of rounded values by base set and digits.
    std::map<std::pair<uint32_t, double>, uint32_t> m_roundedSets;
    OVRAConnection* m_connection = nullptr;
};
