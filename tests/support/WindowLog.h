// Records window operations in order, as "Loaded frmGame", "Unloaded frmIndex", ...
#pragma once

#include "forms/Form.h"
#include "forms/WindowModel.h"

#include <QStringList>

class WindowLog {
public:
    WindowLog()
    {
        forms::WindowModel::SetObserver([this](forms::Form* form, forms::WindowModel::Event event) {
            static const char* const names[] = {"Loaded", "Shown", "Hidden", "Unloaded"};
            entries << QStringLiteral("%1 %2").arg(names[static_cast<int>(event)], form->entry().name);
            loadedCounts << forms::WindowModel::LoadedCount();
        });
    }
    ~WindowLog() { forms::WindowModel::SetObserver({}); }
    WindowLog(const WindowLog&) = delete;
    WindowLog& operator=(const WindowLog&) = delete;

    QStringList entries;
    QList<int> loadedCounts; // loaded windows right after each entry
};
