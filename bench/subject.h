#pragma once

#include "screenlayout.h"

#include <QPoint>

#include <string>
#include <vector>

// One program measured, or its bare baseline: how it is started, where its
// window stands, and what was measured of it.
struct Subject
{
    std::string name;
    std::vector<std::string> argv;
    ScreenLayout layout;
    QPoint origin;
    std::string problem; // why it cannot be measured; empty when it can
    std::vector<double> startupMs, peakMiB, clickMs;
    int polls = 0, partialPolls = 0; // over the timed start-ups
};

// A subject to start with argv, or one that says it was not built.
Subject subject(const std::string &name, std::vector<std::string> argv, ScreenLayout layout);
