// The loader of the in-memory adapter: the description is read into plain records, the
// tables into trees of member nodes and the facts into rows of leaves and numbers, each
// checked as it is read; only then are the cube, its members and its facts built.
#include "memory/MemLoader.h"

#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dom/BRNIDOM.h"
#include "foundation/OVRADimension.h"
#include "foundation/OVRAMeasure.h"
#include "memory/MemBuilder.h"
#include "memory/MemConnection.h"
#include "memory/MemCsv.h"
#include "memory/MemCube.h"
#include "memory/MemDimension.h"
#include "memory/MemFacts.h"
#include "memory/MemHierarchy.h"
#include "memory/MemLevel.h"
#include "memory/MemMember.h"

// Turns a cube description and its CSV tables into a filled MemCube. LoadFile reads the
// description and passes Load a reader for its folder; Load parses the description, grows a tree
// of Nodes per dimension, resolves each fact row to leaf Nodes and numbers, and then builds the
// members and the fact table. The Nodes tie the two halves together: fact rows point to them
// before members exist, and BuildMembers later stores the made member in each. Faults in the input
// surface as MemLoadError, whose text leaves out the line number when it is 0.
MemLoadError::MemLoadError(const std::string& file, size_t line, const std::string& what)
    : m_text(line ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what) {}

I18NString MemLoadError::getMessageText() const { return I18NString(m_text); }

namespace {

// The limit, 268,435,456 bytes, applies to what ReadFile gets after decompression, so a small
// compressed file can reach it too.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

// The names come from the description; ReadMembers turns them into column indices once the table
// is open. A captionIndex still at -1 after that means the level has no caption column.
struct LevelSpec {
    std::string name;
    std::string column;
    std::string captionColumn;
    dateLevel_e date = DATE_LEVEL_NONE;
    int columnIndex = -1;
    int captionIndex = -1;
};

//! One member of a dimension being read: its name and caption, its children in the order
//! the table first lists them, and the member made for it.
struct Node {
    std::string name;
    std::string caption;
    std::vector<std::unique_ptr<Node>> children;
    // Finds a child by name without owning it. The pointers stay good while the children vector
    // grows, because the nodes themselves are on the heap. The map belongs to one parent, so "Q1"
    // under 2020 and "Q1" under 2021 are two nodes.
    std::unordered_map<std::string, Node*> byName;
    MemMember* member = nullptr;

    // Returns the child of that name, making it on first sight. The caption of the first row wins:
    // a later row with the same name and another caption changes nothing.
    Node* Child(const std::string& childName, const std::string& childCaption) {
        auto found = byName.find(childName);
        if (found != byName.end()) return found->second;
        children.push_back(std::make_unique<Node>());
        Node* child = children.back().get();
        child->name = childName;
        child->caption = childCaption;
        byName.emplace(childName, child);
        return child;
    }
};

// Filled in three steps: ReadDimension sets the names and flags, ReadMembers the tree and
// leafByKey, and Load the fact column. leafByKey points into the tree under top, so the tree must
// outlive each lookup through it.
struct DimensionSpec {
    std::string name;
    std::string table;
    std::string key;
    std::string factKey;
    std::string allName;  //!< empty: no all-member
    bool time = false;
    bool fileOrder = false;
    std::vector<LevelSpec> levels;
    Node top;  //!< the all-member, or the parent of the roots
    std::unordered_map<std::string, Node*> leafByKey;
    int factColumn = -1;
};

// Carries two column numbers that must not be mixed up: columnIndex is the place in the CSV fact
// table, valueColumn the place among the numbers handed to MemFacts.
struct MeasureSpec {
    std::string name;
    std::string column;  //!< empty: a count of facts
    std::string format;
    int columnIndex = -1;  //!< in the fact table
    int valueColumn = MemFacts::COUNT_COLUMN;
};

std::string Utf8(const I18NString& text) { return text.toUtf8(); }

//! Reads a description into plain records, checking names and attributes.
class Description {
public:
    // Reads the whole document or throws at the first fault, so a constructed object has passed
    // all the checks below. The tables are not opened here; whether the named columns exist is
    // found out later.
    Description(const std::string& fileName, const std::string& text) : m_file(fileName) {
        BRNIDOM_Parser parser;
        if (!parser.parse(text.data(), text.size()))
            throw MemLoadError(m_file, 0, "not a well-formed document: " + Utf8(parser.getErrorText()));
        BRNIDOM_Element cube = parser.getDocument().getDocumentElement();
        if (Utf8(cube.getNodeName()) != "Cube") Fail(cube, "the document element is not Cube");
        Allow(cube, {"catalog", "schema", "name", "facts"});
        catalog = Required(cube, "catalog");
        schema = Required(cube, "schema");
        name = Required(cube, "name");
        facts = FileName(cube, Required(cube, "facts"));
        for (BRNIDOM_Node child = cube.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
            if (Ignored(child)) continue;
            if (child.getNodeType() != BRNIDOM_Node::ELEMENT_NODE) Fail(cube, "holds text outside its elements");
            BRNIDOM_Element element = child.toElement();
            const std::string tag = Utf8(element.getNodeName());
            if (tag == "Dimension") {
                ReadDimension(element);
            } else if (tag == "Measure") {
                ReadMeasure(element);
            } else {
                Fail(element, "unknown element");
            }
        }
        if (measures.empty()) Fail(cube, "declares no measure");
    }

    std::string catalog, schema, name, facts;
    std::vector<std::unique_ptr<DimensionSpec>> dimensions;
    std::vector<MeasureSpec> measures;

private:
    // A description fault carries no line number, so the message names the element by its tag and,
    // when it has one, its name attribute.
    [[noreturn]] void Fail(const BRNIDOM_Element& element, const std::string& what) const {
        std::string where = "<" + Utf8(element.getNodeName());
        if (element.hasAttribute("name")) where += " name=\"" + Utf8(element.getAttribute("name")) + "\"";
        throw MemLoadError(m_file, 0, where + ">: " + what);
    }
    //! Whether `child` is layout or a comment, which the description may hold anywhere.
    static bool Ignored(const BRNIDOM_Node& child) {
        if (child.getNodeType() == BRNIDOM_Node::COMMENT_NODE) return true;
        return child.getNodeType() == BRNIDOM_Node::TEXT_NODE &&
               Utf8(child.getNodeValue()).find_first_not_of(" \t\r\n") == std::string::npos;
    }
    // An unknown attribute is an error because a misspelt optional one, such as "ordr", would
    // otherwise go unnoticed and leave its default in force.
    void Allow(const BRNIDOM_Element& element, std::initializer_list<const char*> names) const {
        BRNIDOM_NamedNodeMap attributes = element.getAttributes();
        for (uint32_t i = 0; i < attributes.getLength(); ++i) {
            const std::string attribute = Utf8(attributes.item(i).getNodeName());
            bool known = false;
            for (const char* allowed : names) known = known || attribute == allowed;
            if (!known) Fail(element, "unknown attribute \"" + attribute + "\"");
        }
    }
    // Treats a missing attribute and an empty one alike. Later code relies on names and columns
    // read through here being non-empty.
    std::string Required(const BRNIDOM_Element& element, const char* attribute) const {
        const std::string value = Utf8(element.getAttribute(attribute));
        if (value.empty()) Fail(element, std::string("the attribute \"") + attribute + "\" is missing or empty");
        return value;
    }
    //! A data file's name: a plain name in the description's folder.
    std::string FileName(const BRNIDOM_Element& element, const std::string& file) const {
        // LoadFile puts the description's folder in front of this name, so a separator or a dot
        // name would lead to another place than a file in that folder.
        if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file == "." ||
            file == "..")
            Fail(element, "the file \"" + file + "\" is not a plain file name");
        return file;
    }
    void ReadDimension(const BRNIDOM_Element& element) {
        Allow(element, {"name", "kind", "order", "table", "key", "factKey", "all"});
        auto spec = std::make_unique<DimensionSpec>();
        spec->name = Required(element, "name");
        // Names are compared with the dimensions read so far; this one joins the list only at the
        // end, after its levels have passed.
        for (const auto& other : dimensions)
            if (other->name == spec->name) Fail(element, "a second dimension of that name");
        if (spec->name == "Measures") Fail(element, "the measure dimension's name");
        const std::string kind = Utf8(element.getAttribute("kind"));
        if (!kind.empty() && kind != "time") Fail(element, "the kind \"" + kind + "\" is not \"time\"");
        spec->time = kind == "time";
        const std::string order = Utf8(element.getAttribute("order"));
        if (!order.empty() && order != "file" && order != "name")
            Fail(element, "the order \"" + order + "\" is neither \"file\" nor \"name\"");
        spec->fileOrder = order == "file";
        spec->table = FileName(element, Required(element, "table"));
        spec->key = Required(element, "key");
        spec->factKey = Required(element, "factKey");
        spec->allName = Utf8(element.getAttribute("all"));
        // An absent attribute means no all-member, while one present but empty is refused; the
        // stored string alone could not tell the two apart.
        if (element.hasAttribute("all") && spec->allName.empty()) Fail(element, "the all-member's name is empty");
        for (BRNIDOM_Node child = element.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
            if (Ignored(child)) continue;
            if (child.getNodeType() != BRNIDOM_Node::ELEMENT_NODE || Utf8(child.getNodeName()) != "Level")
                Fail(element, "holds something other than Level elements");
            BRNIDOM_Element level = child.toElement();
            Allow(level, {"name", "column", "caption", "date"});
            LevelSpec levelSpec;
            levelSpec.name = Required(level, "name");
            // Without an all-member allName is empty, and since a level's name cannot be empty the
            // first comparison then never matches.
            if (levelSpec.name == spec->allName || levelSpec.name == "(All)")
                Fail(level, "the name of the all-member or its level");
            for (const LevelSpec& other : spec->levels)
                if (other.name == levelSpec.name) Fail(level, "a second level of that name");
            levelSpec.column = Required(level, "column");
            levelSpec.captionColumn = Utf8(level.getAttribute("caption"));
            const std::string date = Utf8(level.getAttribute("date"));
            // The empty key gives a level without a date attribute its kind, so absence needs no
            // separate branch.
            static const std::map<std::string, dateLevel_e> kinds = {{"", DATE_LEVEL_NONE},
                                                                     {"year", DATE_LEVEL_YEAR},
                                                                     {"quarter", DATE_LEVEL_QUARTER},
                                                                     {"month", DATE_LEVEL_MONTH},
                                                                     {"week", DATE_LEVEL_WEEK}};
            auto found = kinds.find(date);
            if (found == kinds.end()) Fail(level, "the date kind \"" + date + "\" is unknown");
            levelSpec.date = found->second;
            // The order of the Level elements is the order from the top down: ReadMembers descends
            // one node per entry of this list.
            spec->levels.push_back(std::move(levelSpec));
        }
        if (spec->levels.empty()) Fail(element, "declares no level");
        dimensions.push_back(std::move(spec));
    }
    void ReadMeasure(const BRNIDOM_Element& element) {
        Allow(element, {"name", "column", "aggregator", "format"});
        MeasureSpec spec;
        spec.name = Required(element, "name");
        if (spec.name == "Measures") Fail(element, "the measure dimension's name");
        for (const MeasureSpec& other : measures)
            if (other.name == spec.name) Fail(element, "a second measure of that name");
        const std::string aggregator = Utf8(element.getAttribute("aggregator"));
        // An absent aggregator is accepted here and treated as a sum by the two checks that
        // follow.
        if (!aggregator.empty() && aggregator != "sum" && aggregator != "count")
            Fail(element, "the aggregator \"" + aggregator + "\" is neither \"sum\" nor \"count\"");
        spec.column = Utf8(element.getAttribute("column"));
        // These two checks make an empty column equivalent to a count, which is how Load later
        // tells the measures apart.
        if (aggregator == "count" && !spec.column.empty()) Fail(element, "a count takes no column");
        if (aggregator != "count" && spec.column.empty()) Fail(element, "a sum needs its column");
        spec.format = Utf8(element.getAttribute("format"));
        measures.push_back(std::move(spec));
    }

    std::string m_file;
};

//! The index of `column` in `table`; refused when the table has none.
int RequireColumn(const MemCsvTable& table, const std::string& column, const std::string& user) {
    const int index = table.Column(column);
    if (index < 0) throw MemLoadError(table.FileName(), 1, "no column \"" + column + "\" (named by " + user + ")");
    return index;
}

//! Reads the members of `spec` from its table.
void ReadMembers(DimensionSpec& spec, const MemCsvTable& table) {
    // All columns are resolved before the first row is read, so a missing one is reported even for
    // a table without rows.
    const int key = RequireColumn(table, spec.key, "the key of dimension \"" + spec.name + "\"");
    for (LevelSpec& level : spec.levels) {
        const std::string user = "level \"" + level.name + "\"";
        level.columnIndex = RequireColumn(table, level.column, user);
        if (!level.captionColumn.empty()) level.captionIndex = RequireColumn(table, level.captionColumn, user);
    }
    // The line where each key first stood, kept for the error message alone.
    std::unordered_map<std::string, size_t> keyLines;
    for (size_t row = 0; row < table.RowCount(); ++row) {
        Node* node = &spec.top;
        for (const LevelSpec& level : spec.levels) {
            const std::string& name = table.Field(row, static_cast<size_t>(level.columnIndex));
            // With no gaps allowed, each row's path passes through all levels and ends on the last
            // one. That is why Load never needs the ragged shape.
            if (name.empty())
                throw MemLoadError(table.FileName(), table.Line(row), "no value for level \"" + level.name + "\"");
            node = node->Child(name, level.captionIndex < 0 ? std::string()
                                                            : table.Field(row, static_cast<size_t>(level.captionIndex)));
        }
        const std::string& value = table.Field(row, static_cast<size_t>(key));
        auto [known, inserted] = spec.leafByKey.emplace(value, node);
        if (!inserted && known->second != node)
            throw MemLoadError(table.FileName(), table.Line(row),
                               "the key \"" + value + "\" of line " + std::to_string(keyLines[value]) +
                                   " names another member path here");
        if (inserted) keyLines[value] = table.Line(row);
    }
}

//! The number in `text`; refused unless the whole text is a finite decimal number.
double Number(const std::string& text, const MemCsvTable& table, size_t row, const std::string& column) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left from an
    // earlier call would refuse a good number.
    errno = 0;
    const double value = text.empty() ? 0 : std::strtod(begin, &end);
    // The empty test comes first because end is still null then. Comparing end with the text's end
    // refuses trailing characters, as in "12a". A value such as 1e999 fails by range, and the
    // letter search refuses forms strtod would take, such as "0x1A", "inf" and "nan".
    if (text.empty() || end != begin + text.size() || errno == ERANGE || !std::isfinite(value) ||
        text.find_first_of("xXnNiI") != std::string::npos)
        throw MemLoadError(table.FileName(), table.Line(row), column + " \"" + text + "\" is not a number");
    return value;
}

//! Makes the members of `node`'s children under `parent` (null for roots), by name or in
//! table order, depth first.
void BuildMembers(MemBuilder& build, const std::vector<MemLevel*>& levels, size_t depth, Node& node,
                  MemMember* parent, bool fileOrder) {
    // Sorting works on this list of pointers, so the node's own children keep their table order.
    std::vector<Node*> children;
    for (auto& child : node.children) children.push_back(child.get());
    // Names compare byte by byte, not as numbers or by language: "10" comes before "2", and "Z"
    // before "a". Siblings have distinct names, so the order is fully determined.
    if (!fileOrder)
        std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) { return a->name < b->name; });
    for (Node* child : children) {
        // Storing the member in the node is what lets Load go from a fact row's leaf to its
        // member.
        child->member = build.AddMember(levels[depth], I18NString(child->name), parent, I18NString(child->caption));
        // Nodes on the last level have no children, so the call one step deeper loops over nothing
        // and levels is not read past its end.
        BuildMembers(build, levels, depth + 1, *child, child->member, fileOrder);
    }
}

}  // namespace

std::string MemLoader::ReadFile(const std::string& path) {
    // gzread passes a file without a gzip header through unchanged, so plain and compressed files
    // take the same path.
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) throw MemLoadError(path, 0, "cannot be opened");
    std::string contents;
    char buffer[1 << 16];
    for (;;) {
        const int read = gzread(file, buffer, sizeof buffer);
        if (read < 0) {
            // The handle has no owner that would close it when the exception leaves, so it is
            // closed before each throw.
            gzclose(file);
            throw MemLoadError(path, 0, "cannot be read");
        }
        if (read == 0) break;
        // Tested before the append, so contents never grows past the limit; a file of exactly the
        // limit is accepted.
        if (contents.size() + static_cast<size_t>(read) > kMaxFileBytes) {
            gzclose(file);
            throw MemLoadError(path, 0, "holds more than 256 MiB");
        }
        contents.append(buffer, static_cast<size_t>(read));
    }
    gzclose(file);
    return contents;
}

MemCube* MemLoader::LoadFile(MemConnection& connection, const std::string& descriptionPath) {
    // The folder keeps its slash: "data/cube.xml" gives "data/". A path without a slash gives an
    // empty folder, and the tables are then opened relative to the working directory.
    const size_t slash = descriptionPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : descriptionPath.substr(0, slash + 1);
    return Load(connection, descriptionPath, ReadFile(descriptionPath),
                [&folder](const std::string& name) { return ReadFile(folder + name); });
}

MemCube* MemLoader::Load(MemConnection& connection, const std::string& descriptionName,
                         const std::string& description, const FileReader& read) {
    // Reading and checking come first, and the cube is added to the connection only after the last
    // fact row has passed. Bad input therefore leaves the connection without a half-filled cube.
    Description spec(descriptionName, description);
    if (connection.FindCube(I18NString(spec.catalog), I18NString(spec.schema), I18NString(spec.name)))
        throw MemLoadError(descriptionName, 0, "the connection has a cube \"" + spec.name + "\" already");

    // The tables, each read once however many dimensions use it.
    std::map<std::string, std::unique_ptr<MemCsvTable>> tables;
    // Hands out a reference into the map; the table lives there until Load returns, and adding
    // further tables does not move it.
    const auto table = [&](const std::string& name) -> const MemCsvTable& {
        auto found = tables.find(name);
        if (found == tables.end()) found = tables.emplace(name, std::make_unique<MemCsvTable>(name, read(name))).first;
        return *found->second;
    };
    for (auto& dimension : spec.dimensions) {
        ReadMembers(*dimension, table(dimension->table));
        // The names beside the levels: an all-member's children, or the roots.
        for (auto& top : dimension->top.children)
            for (const LevelSpec& level : dimension->levels)
                if (top->name == level.name || top->name == dimension->allName)
                    throw MemLoadError(dimension->table, 0,
                                       "the member \"" + top->name + "\" of dimension \"" + dimension->name +
                                           "\" has the name of a level or of the all-member");
    }

    const MemCsvTable facts(spec.facts, read(spec.facts));
    for (auto& dimension : spec.dimensions)
        dimension->factColumn =
            RequireColumn(facts, dimension->factKey, "the fact key of dimension \"" + dimension->name + "\"");
    // Counts the sum measures; it becomes the width of a row in values.
    size_t columns = 0;
    for (MeasureSpec& measure : spec.measures)
        if (!measure.column.empty()) {
            measure.columnIndex = RequireColumn(facts, measure.column, "measure \"" + measure.name + "\"");
            // Numbers the sums without gaps, skipping counts: for the measures sum, count, sum the
            // value columns are 0, COUNT_COLUMN and 1, and columns ends at 2.
            measure.valueColumn = static_cast<int>(columns++);
        }
    // One flat array, row after row: with 3 dimensions, the leaf of row 2 in dimension 1 stands at
    // 2 * 3 + 1 = 7. It holds Nodes because no members exist yet.
    std::vector<Node*> leaves(facts.RowCount() * spec.dimensions.size());
    std::vector<double> values(facts.RowCount() * columns);
    for (size_t row = 0; row < facts.RowCount(); ++row) {
        for (size_t d = 0; d < spec.dimensions.size(); ++d) {
            DimensionSpec& dimension = *spec.dimensions[d];
            const std::string& key = facts.Field(row, static_cast<size_t>(dimension.factColumn));
            // A fact whose key the dimension table lacks stops the load; skipping it would make
            // totals silently too small.
            auto leaf = dimension.leafByKey.find(key);
            if (leaf == dimension.leafByKey.end())
                throw MemLoadError(facts.FileName(), facts.Line(row),
                                   dimension.factKey + " \"" + key + "\" is not a key of " + dimension.table);
            leaves[row * spec.dimensions.size() + d] = leaf->second;
        }
        for (const MeasureSpec& measure : spec.measures)
            if (measure.valueColumn != MemFacts::COUNT_COLUMN)
                values[row * columns + static_cast<size_t>(measure.valueColumn)] =
                    Number(facts.Field(row, static_cast<size_t>(measure.columnIndex)), facts, row, measure.column);
    }

    // Everything is checked: build.
    MemCube* cube = connection.AddCube(I18NString(spec.catalog), I18NString(spec.schema), I18NString(spec.name));
    MemBuilder build(cube);
    for (auto& dimension : spec.dimensions) {
        MemDimension* made =
            build.AddDimension(I18NString(dimension->name), dimension->time ? MEM_TIME_DIMENSION : MEM_REGULAR_DIMENSION);
        const bool all = !dimension->allName.empty();
        // Several top nodes make several roots only without an all-member, which otherwise becomes
        // the single root above them. Three top nodes give 8 | 2 = 10 without one and 8 | 16 = 24
        // with one.
        unsigned shape = MEM_NAMED_BY_DIMENSION;
        if (all) shape |= MEM_ALL_ROOT;
        else if (dimension->top.children.size() > 1) shape |= MEM_MULTI_ROOT;
        MemHierarchy* hierarchy = build.AddHierarchy(made, I18NString(dimension->name), shape);
        // Must match the depth passed to BuildMembers: the all-level, if present, takes index 0
        // and pushes the described levels up by one, so the build starts at depth 1 instead of 0.
        std::vector<MemLevel*> levels;
        if (all) levels.push_back(build.AddLevel(hierarchy, "(All)"));
        for (const LevelSpec& level : dimension->levels)
            levels.push_back(build.AddLevel(hierarchy, I18NString(level.name), level.date));
        MemMember* parent = nullptr;
        if (all) {
            dimension->top.member = build.AddMember(levels[0], I18NString(dimension->allName));
            parent = dimension->top.member;
        }
        BuildMembers(build, levels, all ? 1 : 0, dimension->top, parent, dimension->fileOrder);
    }
    // Kept in the order of spec.measures, so that index m below pairs a member with its value
    // column.
    std::vector<MemMember*> measureMembers;
    for (const MeasureSpec& measure : spec.measures)
        measureMembers.push_back(build.AddMeasure(I18NString(measure.name), ROLLUP_SUM, ROLLUP_SUM,
                                                  measure.format.empty() ? FORMAT_STRING_NONE : FORMAT_STRING_ICU_NUMERIC,
                                                  I18NString(measure.format)));

    // Asked of the finished cube rather than the description, because the cube's list also counts
    // the measure dimension.
    const size_t dimensionCount = cube->GetDimensionList().size();
    auto factTable = std::make_unique<MemFacts>(dimensionCount, columns);
    for (size_t m = 0; m < spec.measures.size(); ++m)
        factTable->AddMeasure(measureMembers[m], spec.measures[m].valueColumn);
    // Reused for all rows. Each row overwrites the slots of the described dimensions, and the
    // measure dimension's slot stays null, as AddFact expects.
    std::vector<MemMember*> members(dimensionCount, nullptr);
    for (size_t row = 0; row < facts.RowCount(); ++row) {
        for (size_t d = 0; d < spec.dimensions.size(); ++d) {
            MemMember* leaf = leaves[row * spec.dimensions.size() + d]->member;
            // The slot comes from the member's own dimension, not from d, since the cube's
            // numbering need not follow the description's.
            members[leaf->Dimension()->GetIndex()] = leaf;
        }
        factTable->AddFact(members, values.data() + row * columns);
    }
    // The cube takes ownership of the table once all facts are in it.
    cube->SetFacts(std::move(factTable));
    return cube;
}
