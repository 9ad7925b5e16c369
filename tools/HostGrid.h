// HostGrid: the readable grid of a query result. The slicer's members are named above the
// grid; the column edge's members make the header lines, one per dimension of its tuples;
// the row edge's members make the first columns, one per dimension, each member indented
// by its level; cells are right-aligned, empty cells blank. A result of more than two
// edges (besides the slicer) is written as one grid per tuple of the further edges, each
// headed by that tuple's members.
#pragma once

#include <iosfwd>

struct HostResult;

//! Writes results as grids.
class HostGrid {
public:
    static void Write(const HostResult& result, std::ostream& out);
};
