#pragma once

/** The outline the graphic envelope editor draws: seven normalised values, each 0 to 1, in the
    order of the field indices below. The two curve fields and the tilt hold the inverse of the
    synthesizer's slope and sustain-rate parameters (1 - value), so that 0 draws the quickest
    curve and 0.5 a level sustain. */
struct EnvelopeShape
{
    enum Field
    {
        attackField = 0,
        attackCurveField,
        decayField,
        decayCurveField,
        sustainLevelField,
        sustainTiltField,
        releaseField,
        numFields
    };

    float attack = 0.0f;
    float attackCurve = 0.0f;
    float decay = 0.0f;
    float decayCurve = 0.0f;
    float sustainLevel = 0.0f;
    float sustainTilt = 0.5f;
    float release = 0.0f;

    /** The field with the given index, or nullptr when the index is outside 0..6. */
    float* field (int index) noexcept
    {
        switch (index)
        {
            case attackField:
                return &attack;
            case attackCurveField:
                return &attackCurve;
            case decayField:
                return &decay;
            case decayCurveField:
                return &decayCurve;
            case sustainLevelField:
                return &sustainLevel;
            case sustainTiltField:
                return &sustainTilt;
            case releaseField:
                return &release;
            default:
                return nullptr;
        }
    }

    const float* field (int index) const noexcept
    {
        return const_cast<EnvelopeShape*> (this)->field (index);
    }

    bool operator== (const EnvelopeShape& other) const noexcept
    {
        for (int i = 0; i < numFields; ++i)
            if (*field (i) != *other.field (i))
                return false;
        return true;
    }

    bool operator!= (const EnvelopeShape& other) const noexcept { return !operator== (other); }
};
