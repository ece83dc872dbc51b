#include "app/first_frame_fills.h"

#include <QThread>
#include <QThreadPool>

namespace scrivelle {

namespace {

bool narrowed = false;

} // namespace

void NarrowFillThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Made now, the thread is waiting when the first fill comes.
    QThreadPool::globalInstance()->start([] {});
    narrowed = true;
}

void WidenFillThreads()
{
    if (!narrowed) return;
    narrowed = false;
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

} // namespace scrivelle
