// Start-up: the ranking from Record.dat, then the title window.
#include "ui/shell/Main.h"

#include "ui/records/mdlMain.h"
#include "ui/shell/FrmIndex.h"

namespace mdlMain {

void Main()
{
    ClearRecords();
    LoadRecords();
    frmIndex->Show();
}

} // namespace mdlMain
