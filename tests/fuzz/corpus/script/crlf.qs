# comment
  key esc
move 0 349
click 639 0 right
click 10 10 both
alt 224
alt 0
key F10 x2

wait 2147483647
