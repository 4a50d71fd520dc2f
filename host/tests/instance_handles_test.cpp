/*
 * Checks that three handle numbers, -1 included, format as space-separated text and parse back
 * unchanged. Parsing must reject wrong counts, doubled, leading or trailing spaces, letters,
 * negatives other than -1, a value too large and other separators.
 */
#include "scrivlet/core/instance_handles.h"

#include <gtest/gtest.h>

namespace scrivlet {
namespace {

TEST(InstanceHandles, RoundTrip) {
    for (const InstanceHandles handles :
         {InstanceHandles{3, 4, 5}, InstanceHandles{7, 8, -1}, InstanceHandles{-1, -1, -1}}) {
        EXPECT_EQ(parseInstanceHandles(formatInstanceHandles(handles)), handles);
    }
    EXPECT_EQ(formatInstanceHandles({3, 4, -1}), "3 4 -1");
}

TEST(InstanceHandles, RefusesAnythingElse) {
    for (const char* text : {"", "3 4", "3 4 5 6", "3  4 5", " 3 4 5", "3 4 5 ", "a b c", "3 -2 5",
                             "3 4 99999999999", "3,4,5"}) {
        EXPECT_FALSE(parseInstanceHandles(text)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace scrivlet
