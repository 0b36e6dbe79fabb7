/*
 * Checks a doubly linked list that stores pointers to items it does not own. Two helpers walk it,
 * one from the head through pNext and one from the tail through pPrev, and both return the items
 * in head-to-tail order. The first test removes a node at either end or in the middle and compares
 * both walks with one expectation, so a link repaired in only one direction shows up. The second
 * empties the list from the head and confirms that the items are unchanged.
 */
#include "hidi/directks/tlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
template <class T>
std::vector<T*> forwards (const TList<T>& list)
{
    std::vector<T*> items;
    for (auto* node = list.GetHead(); node != nullptr; node = node->pNext)
        items.push_back (node->pData);
    return items;
}

template <class T>
std::vector<T*> backwards (const TList<T>& list)
{
    std::vector<T*> items;
    // Inserting at the front undoes the reversed walk, so the result compares directly with
    // forwards().
    for (auto* node = list.GetTail(); node != nullptr; node = node->pPrev)
        items.insert (items.begin(), node->pData);
    return items;
}
} // namespace

TEST (TList, KeepsBothDirectionsAndTheCountThroughRemovalsAnywhere)
{
    int a = 1, b = 2, c = 3, d = 4;
    struct Case
    {
        const char* name;
        int removeAt; // position of the node to remove
        std::vector<int*> left;
    };
    const Case cases[] = {
        { "head", 0, { &b, &c, &d } },
        { "middle", 2, { &a, &b, &d } },
        { "tail", 3, { &a, &b, &c } },
    };
    for (const auto& c0 : cases)
    {
        SCOPED_TRACE (c0.name);
        TList<int> list;
        std::vector<TList<int>::TListNode*> nodes;
        for (int* item : { &a, &b, &c, &d })
            nodes.push_back (list.AddTail (item));
        ASSERT_EQ (list.GetCount(), 4);

        list.RemoveNode (nodes[std::size_t (c0.removeAt)]);
        EXPECT_EQ (list.GetCount(), 3);
        EXPECT_EQ (forwards (list), c0.left);
        EXPECT_EQ (backwards (list), c0.left);
    }
}

TEST (TList, EmptiesFromTheHeadWithoutTouchingItsItems)
{
    int a = 1, b = 2;
    TList<int> list;
    list.AddTail (&a);
    list.AddTail (&b);

    EXPECT_EQ (list.RemoveHead(), &a);
    EXPECT_EQ (list.RemoveHead(), &b);
    // Removing from an empty list yields null and leaves the count at 0.
    EXPECT_EQ (list.RemoveHead(), nullptr);
    EXPECT_TRUE (list.IsEmpty());
    EXPECT_EQ (list.GetCount(), 0);
    EXPECT_EQ (list.GetTail(), nullptr);
    EXPECT_EQ (a + b, 3);

    // A list dropped while it still holds nodes frees them (checked by the leak sanitizer).
    TList<int> dropped;
    dropped.AddTail (&a);
}
