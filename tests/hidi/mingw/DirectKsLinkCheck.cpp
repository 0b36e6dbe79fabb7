// Links every entry point of the kernel-streaming layer into one Windows program, so that the
// cross-builds prove each platform name resolves. It is built, never run.
#include "hidi/directks/filter.h"

int main()
{
    SetDataRangeFilter (IsPrivateMidiDataRange);

    TKsFilterList<CKsMidiFilter> list (KSCATEGORY_AUDIO);
    list.EnumerateDevices();

    int pins = 0;
    for (LONG i = 0; i < list.GetFilterCount(); ++i)
    {
        CKsMidiFilter* filter = list.GetFilter (i);
        filter->EnumerateNodes();
        if (CKsPin* pin = findPin (filter, directks::renderSinkList, 0))
        {
            pin->Instantiate (FALSE);
            pin->SetState (KSSTATE_RUN);
            ++pins;
        }
    }
    return pins;
}
