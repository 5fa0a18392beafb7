# The warning flags every target of the project is built with, warnings as errors.
function(zerpo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wsign-conversion)
endfunction()
