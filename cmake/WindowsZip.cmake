# Packs both Windows builds into one zip: cross-builds Zerpo.scr for 32-bit and 64-bit Windows with
# MinGW-w64, installs each into one staging folder (its own subfolder, the read-me beside them) and
# zips that. Run by the native build's windows-zip target:
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DOUTPUT=.../Zerpo-windows.zip -P WindowsZip.cmake
foreach(var SOURCE_DIR WORK_DIR OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "WindowsZip.cmake needs -D${var}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    string(REPLACE ";" " " shown "${ARGV}")
    message(FATAL_ERROR "failed (${status}): ${shown}")
  endif()
endfunction()

set(stage ${WORK_DIR}/stage)
file(REMOVE_RECURSE ${stage})
foreach(arch x86_64 i686)
  set(build ${WORK_DIR}/build-${arch})
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build}
      -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchain-mingw-${arch}.cmake
      -DCMAKE_BUILD_TYPE=Release -DZERPO_TESTS=OFF)
  run(${CMAKE_COMMAND} --build ${build} --parallel)
  run(${CMAKE_COMMAND} --install ${build} --prefix ${stage})
endforeach()

# Entries named relative to the staging folder, so the zip unpacks to the read-me, the install and
# uninstall scripts, 32-bit and 64-bit.
file(REMOVE ${OUTPUT})
run(${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${OUTPUT} --format=zip
    readme.txt install.cmd uninstall.cmd 32-bit 64-bit)
message(STATUS "Windows zip: ${OUTPUT}")
