// FIXME: placeholder until the skinned widgets land.
