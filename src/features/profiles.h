// Reading the phone's profiles.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <string>

// The texts the list shows for one profile as the library read it. The active profile's name
// is marked " (active)". libgammu's Nokia DCT3 driver (the models of `ReadsOnlyFirstProfileName`)
// asks every profile's name of profile 1: from profile 2 on, the name shown is the model's default
// name for that location, marked " (default name)" ("(name not read)" where it has none), never
// another profile's name. `ReadProfiles` then asks those phones for each profile's own name.
void DecodeProfile(PhoneBinding& phone, const GSM_Profile& profile, CProfile& record);

// Whether the library reads every profile's name from profile 1 on this model.
bool ReadsOnlyFirstProfileName(const std::string& model);

// Profiles from location 1 until the phone has no more. On the models of
// `ReadsOnlyFirstProfileName`, each profile's own name (a renamed one as the user named it, else
// the model's default name) is then asked of the phone over the program's own bus link; where
// that link cannot be used or the phone does not answer, the names stay as the library read them.
void ReadProfiles(FeatureContext& ctx, RecordArray<CProfile>& records);
