#pragma once

/** The SDK generation that this library answers to the host (ACFGetSDKVersion writes the version
    in the upper and the revision in the lower 32 bits). The revision names below only need to
    be ordered: the framework's wrapper compares them with the current revision to decide which
    facilities it may use.
*/
#define AAX_SDK_VERSION (0x00000204)
#define AAX_SDK_CURRENT_REVISION (20204000)

#define AAX_SDK_2p3p0_REVISION (20203000)
#define AAX_SDK_2p3p1_REVISION (20203100)
