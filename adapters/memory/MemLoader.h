// MemLoader: reads a cube into the in-memory adapter from a small XML description and the
// CSV files it names (a gzip-compressed file is read through zlib). The description:
//
//     <Cube catalog="FoodMart" schema="FoodMart" name="Sales" facts="sales_fact_1997.csv.gz">
//       <Dimension name="Store" table="store.csv" key="store_id" factKey="store_id" all="All Stores">
//         <Level name="Store Country" column="store_country"/>
//         <Level name="Store State" column="store_state"/>
//       </Dimension>
//       <Dimension name="Time" kind="time" order="file" table="time_by_day.csv" key="time_id" factKey="time_id">
//         <Level name="Year" column="the_year" date="year"/>
//         <Level name="Month" column="month_of_year" caption="the_month" date="month"/>
//       </Dimension>
//       <Measure name="Unit Sales" column="unit_sales" format="#,##0"/>
//       <Measure name="Sales Count" aggregator="count" format="#,##0"/>
//     </Cube>
//
// Each dimension has one hierarchy known by the dimension's name ("[Store].[USA].[CA]"),
// with an all-member when `all` names it, else with the first level's members as roots.
// A member is keyed by its column's value under its parent, so equal values under other
// parents are other members; siblings are ordered by name, or as the table first lists
// them with order="file". Measures sum their column (or count facts, aggregator="count")
// and carry an ICU number pattern as their format string; the first is the default one.
//
// Everything is read and checked before the cube is made: a malformed or contradictory
// description or data file is refused with MemLoadError, naming the file, the line and
// what is wrong, and the connection is left as it was. File names in the description are
// plain names in the description's folder. Texts are data only.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/BRNThrowable.h"

class MemConnection;
class MemCube;

//! A description or data file the loader refuses.
class MemLoadError : public BRNThrowable {
public:
    //! "`file`:`line`: `what`", or "`file`: `what`" for line 0.
    MemLoadError(const std::string& file, size_t line, const std::string& what);
    //! The text above.
    I18NString getMessageText() const override;

protected:
    [[noreturn]] void raise() const override { throw *this; }

private:
    std::string m_text;
};

//! Reads cubes into a MemConnection.
class MemLoader {
public:
    //! The contents of the data file `name`.
    using FileReader = std::function<std::string(const std::string& name)>;

    //! Loads the cube described by the file at `descriptionPath` into `connection`, reading
    //! the data files it names from the same folder.
    static MemCube* LoadFile(MemConnection& connection, const std::string& descriptionPath);
    //! Loads the cube of `description` (the text of the file `descriptionName`) into
    //! `connection`, reading the data files through `read`.
    static MemCube* Load(MemConnection& connection, const std::string& descriptionName,
                         const std::string& description, const FileReader& read);
    //! The contents of the file at `path`, decompressed when it is gzip-compressed; refused
    //! when it cannot be read or holds more than 256 MiB.
    static std::string ReadFile(const std::string& path);
};
