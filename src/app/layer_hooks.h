#pragma once
// Every layer's routines behind the hooks of the layers below it (each layer's hooks.h): the
// program installs them as it starts, and so does every test program.
namespace quib {

void InstallLayerHooks();

}  // namespace quib
