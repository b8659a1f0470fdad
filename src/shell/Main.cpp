// Start-up: the ranking from Record.dat, then the title window.
#include "records/mdlMain.h"
#include "shell/FrmIndex.h"

namespace mdlMain {

void Main()
{
    ClearRecords();
    LoadRecords();
    frmIndex->Show();
}

} // namespace mdlMain
