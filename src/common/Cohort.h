#pragma once
// Feature switches by cohort: a flag is on when the publisher's cohort text
// exists and contains it as an exact, case-sensitive substring.
#include <string>

bool HasCohortFlag(const std::string& flag);
