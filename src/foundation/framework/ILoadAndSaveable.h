/*
 * Pure interface for loading and saving an object's data.
 */
#pragma once

class ILoadAndSaveable {
public:
    virtual ~ILoadAndSaveable() = default;
    virtual void LoadData() = 0;
    virtual void SaveData() = 0;
};
