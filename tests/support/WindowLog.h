// Records window operations in order, as "Loaded frmGame", "Unloaded frmIndex", ...
#pragma once

#include "core/platform/Seam.h"
#include "ui/forms/Form.h"
#include "ui/forms/WindowModel.h"

#include <QStringList>

// Observes the window model from construction to destruction.
class WindowLog {
public:
    QStringList entries;
    QList<int> loadedCounts; // loaded windows right after each entry

private:
    void Record(forms::Form* form, forms::WindowModel::Event event)
    {
        static const char* const names[] = {"Loaded", "Shown", "Hidden", "Unloaded"};
        entries << QStringLiteral("%1 %2").arg(names[static_cast<int>(event)], form->entry().name);
        loadedCounts << forms::WindowModel::loadedCount();
    }

    platform::Override<forms::WindowModel::Observer> observer_{
        forms::WindowModel::ObserverSeam(), [this](forms::Form* form, forms::WindowModel::Event event) { Record(form, event); }};
};
