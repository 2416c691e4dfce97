# The pad script of the sample runs, written to FILE and closed at CLOSE.
# The title screen waits for a press, as on the console: START on pad 0
# every few frames through a window around the frame the title's press wait
# opens on (the presses after it reach nothing). On a folder without a
# saved game the start-up's message boxes then ask whether to make one and
# tell it was made; each waits for the player, so A every few frames answers
# them wherever the run's clock opens them. The title then goes on into the
# front end, which runs until the close.
function(write_sample_road_presses file close)
  set(presses "")
  foreach(frame RANGE 600 900 8)
    math(EXPR release "${frame} + 2")
    string(APPEND presses "${frame} 0 START\n${release} 0\n")
  endforeach()
  foreach(frame RANGE 1000 1490 8)
    math(EXPR release "${frame} + 2")
    string(APPEND presses "${frame} 0 A\n${release} 0\n")
  endforeach()
  file(WRITE "${file}" "${presses}${close} close\n")
endfunction()
