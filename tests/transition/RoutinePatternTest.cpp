#include "transition/RoutinePattern.h"

#include <gtest/gtest.h>

TEST(RoutinePattern, Builds) {
    auto routine = RoutinePattern::build({{"3", 2, "", ""}, {"531", 1, "", ""}});
    ASSERT_TRUE(routine) << routine.why();
}
