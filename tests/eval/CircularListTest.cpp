// The most-recently-used circular list: sequences of insertions, moves to the front and
// searches at several capacities with the exact contents and evictions after each, the
// self-check finding a broken link and a wrong count, and the deletion of every item.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "delivery/OVRACircularList.h"
#include "foundation/OVRAMessages.h"
#include "support/RaisedError.h"

namespace {

//! An item that records its deletion and counts the items alive.
struct Item {
    explicit Item(std::string n, std::vector<std::string>* deletions) : name(std::move(n)), deleted(deletions) {
        ++alive;
    }
    ~Item() {
        --alive;
        if (deleted) deleted->push_back(name);
    }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    std::string name;
    std::vector<std::string>* deleted;
    static int alive;
};
int Item::alive = 0;

using List = OVRACircularList<Item>;

//! The names front to back, walking by next, checked against the walk back by prev.
std::string Contents(List& list) {
    std::string forward, backward;
    for (List::Node* node = list.Front(); node != list.End(); node = node->next)
        forward += (forward.empty() ? "" : " ") + node->item->name;
    for (List::Node* node = list.Back(); node != list.End(); node = node->prev)
        backward = node->item->name + (backward.empty() ? "" : " ") + backward;
    EXPECT_EQ(forward, backward) << "the links disagree";
    return forward;
}

//! The node holding `name`; the end when none does.
List::Node* NodeOf(List& list, const std::string& name) {
    for (List::Node* node = list.Front(); node != list.End(); node = node->next)
        if (node->item->name == name) return node;
    return list.End();
}

//! Joined with blanks.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST(CircularList, SequencesLeaveExactContentsAndEvictFromTheBack) {
    // Steps: "+x" inserts x (answering x when it stayed, "-" when evicted at once), "^x"
    // moves x to the front, "?x" searches for x (answering x or "-").
    struct Case {
        uint32_t capacity;
        const char* steps;
        const char* answers;   // of the insertions and searches, in order
        const char* contents;  // front to back after the last step
        const char* deleted;   // in order
    };
    const Case cases[] = {
        {0, "+a +b", "- -", "", "a b"},
        {0, "+a ?a", "- -", "", "a"},
        {1, "+a +b", "a b", "b", "a"},
        {1, "+a ?a ?b", "a a -", "a", ""},
        {2, "+x +y +z", "x y z", "z y", "x"},
        {2, "+a +b ^a +c", "a b c", "c a", "b"},
        {2, "+a +b ?a +c", "a b a c", "c a", "b"},
        {2, "+a +b ?c +c", "a b - c", "c b", "a"},
        {10, "+1 +2 +3 +4 +5 +6 +7 +8 +9 +10", "1 2 3 4 5 6 7 8 9 10", "10 9 8 7 6 5 4 3 2 1", ""},
        {10, "+1 +2 +3 +4 +5 +6 +7 +8 +9 +10 ^1 +11 ?5 +12", "1 2 3 4 5 6 7 8 9 10 11 5 12",
         "12 5 11 1 10 9 8 7 6 4", "2 3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> deleted, answers;
        {
            List list(c.capacity);
            std::istringstream steps(c.steps);
            for (std::string step; steps >> step;) {
                const std::string name = step.substr(1);
                if (step[0] == '+') {
                    Item* kept = list.InsertFront(std::make_unique<Item>(name, &deleted));
                    answers.push_back(kept ? kept->name : "-");
                } else if (step[0] == '^') {
                    list.MoveToFront(NodeOf(list, name));
                    list.Validate();
                } else {
                    Item* found = list.FindAndMoveToFront([&](Item& item) { return item.name == name; });
                    answers.push_back(found ? found->name : "-");
                }
            }
            EXPECT_EQ(Joined(answers), c.answers) << c.capacity << ": " << c.steps;
            EXPECT_EQ(Contents(list), c.contents) << c.capacity << ": " << c.steps;
            EXPECT_LE(list.Count(), c.capacity);
            EXPECT_EQ(Joined(deleted), c.deleted) << c.capacity << ": " << c.steps;
        }
        EXPECT_EQ(Item::alive, 0) << "the list deletes what it kept: " << c.steps;
    }
}

TEST(CircularList, ValidateFindsABrokenLinkAndAWrongCount) {
    const auto validateError = [](List& list) { return RaisedBy([&] { list.Validate(); }); };
    std::vector<std::string> deleted;
    List list(5);
    for (const char* name : {"a", "b", "c"}) list.InsertFront(std::make_unique<Item>(name, &deleted));
    EXPECT_EQ(validateError(list).code, 0);

    // A broken back link.
    List::Node* middle = NodeOf(list, "b");
    List::Node* front = middle->prev;
    middle->prev = list.End();
    const Raised broken = validateError(list);
    EXPECT_EQ(broken.code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(broken.operation, "OVRACircularList<T>::Validate");
    middle->prev = front;

    // A node unlinked behind the list's back leaves the count one too high, and the next
    // insertion refuses to run on it.
    List::Unlink(middle);
    EXPECT_EQ(Contents(list), "c a");
    EXPECT_EQ(middle->next, middle);
    EXPECT_EQ(middle->prev, middle);
    const Raised counted = validateError(list);
    EXPECT_EQ(counted.code, OVRAMsg::INTERNAL_ERROR_CODE);
    EXPECT_EQ(counted.operation, "OVRACircularList<T>::Validate");
    const Raised inserted = RaisedBy([&] { list.InsertFront(std::make_unique<Item>("d", &deleted)); });
    EXPECT_EQ(inserted.operation, "OVRACircularList<T>::Validate");
    EXPECT_EQ(Joined(deleted), "d") << "the refused item is not leaked";
    deleted.clear();

    // Linked again, the list is whole.
    list.MoveToFront(middle);
    EXPECT_EQ(validateError(list).code, 0);
    EXPECT_EQ(Contents(list), "b c a");
}

TEST(CircularList, TheDestructorDeletesEveryItemOnce) {
    std::vector<std::string> deleted;
    {
        List list(3);
        for (const char* name : {"a", "b", "c"}) list.InsertFront(std::make_unique<Item>(name, &deleted));
        list.FindAndMoveToFront([](Item& item) { return item.name == "a"; });
        EXPECT_EQ(Item::alive, 3);
    }
    EXPECT_EQ(Joined(deleted), "a c b") << "front first, each once";
    EXPECT_EQ(Item::alive, 0);
}

}  // namespace
