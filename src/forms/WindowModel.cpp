// Loaded-window count and end-of-program check.
#include "forms/WindowModel.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <set>

namespace forms {
namespace {
std::set<Form*> g_loaded;
std::function<void()> g_endHandler;
std::function<void(Form*, WindowModel::Event)> g_observer;
bool g_checkPending = false;

// Nested loops (message boxes, modal windows) belong to a handler that has not returned yet.
constexpr int kNestedRetryMs = 50;


void Notify(Form* form, WindowModel::Event event)
{
    if (g_observer)
        g_observer(form, event);
}
} // namespace

void WindowModel::FormLoaded(Form* form)
{
    g_loaded.insert(form);
    Notify(form, Event::Loaded);
}

void WindowModel::FormShown(Form* form)
{
    Notify(form, Event::Shown);
}

void WindowModel::FormHidden(Form* form)
{
    Notify(form, Event::Hidden);
}

void WindowModel::FormUnloaded(Form* form)
{
    g_loaded.erase(form);
    Notify(form, Event::Unloaded);
}

void WindowModel::SetObserver(std::function<void(Form*, Event)> observer)
{
    g_observer = std::move(observer);
}

int WindowModel::LoadedCount()
{
    return static_cast<int>(g_loaded.size());
}

void WindowModel::SetEndHandler(std::function<void()> handler)
{
    g_endHandler = std::move(handler);
}

void WindowModel::ScheduleEndCheck()
{
    if (g_checkPending)
        return;
    g_checkPending = true;
    QTimer::singleShot(0, [] {
        g_checkPending = false;
        CheckEnd();
    });
}

void WindowModel::CheckEnd()
{
    if (!g_loaded.empty())
        return;
    if (QThread::currentThread()->loopLevel() > 1) {
        g_checkPending = true;
        QTimer::singleShot(kNestedRetryMs, [] {
            g_checkPending = false;
            CheckEnd();
        });
        return;
    }
    if (g_endHandler)
        g_endHandler();
    else
        QCoreApplication::exit(0);
}

} // namespace forms
