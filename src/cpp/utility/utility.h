#pragma once

#include "fgen/api/fem/api_core.h"
#include "include/type/system_types.h"

/// The utility service: identity, output type, reference clock and the other instrument-wide settings.
class CApiUtility : public CApiCore, public CSerial {
public:
    /// `subCard` is the probe's mask, in which bit 3 stands for slot 1.
    CApiUtility(const RString& name, int eId, int subCard);

    /// These need no service, so the constructors of the others may call them.
    static TOutputTypeEnum getOutputType();
    static RString getSystemModel();
    static RString getSystemSerial();
    static RString getSystemVersion();

    ApiStatus ApiUtility_GetVendor(RString& strVendor) const;
    ApiStatus ApiUtility_GetModel(RString& strModel) const;
    ApiStatus ApiUtility_GetSerial(RString& strSerial) const;
    ApiStatus ApiUtility_GetSoftVer(RString& strVersion) const;

    ApiStatus ApiUtility_GetEngineeringModeState(bool& on) const;
    /// The channel that the front panel has selected.
    ApiStatus ApiUtility_GetChannelCurrent(ApiChan& euChannel) const;
};

TRemoteStatusEnum ApiUtilityGetRemoteStatus();

/// Going from remote to local gives timer-triggered channels back to their internal trigger. -1, with the state
/// unchanged, when a trigger service is missing.
s32 ApiUtilitySetRemoteStatus(TRemoteStatusEnum euRemoteStatus);
