#pragma once

#include "subject.h"

#include <string>
#include <vector>

// The figures as bench/run prints them: a line a subject, and a row a
// figure with the program beside its baseline.
void printSubject(const Subject &s);
void printRow(const char *figure, const char *unit, const Subject &program, const Subject &bare,
              const std::vector<double> Subject::*values, double target);
