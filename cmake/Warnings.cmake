# The warning flags every target of the project is built with; errors with ZERPO_WERROR.
function(zerpo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wsign-conversion)
  if(ZERPO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
