! A plain Fortran reader and writer of loads interface files, used to check
! that TREVAN's files and those of ordinary Fortran programs interchange, and
! as the yardstick of the copy benchmark.
!
! Usage:
!   loadscards copy  IN  F|U  OUT  F|U   copies card by card, each record with
!                                        the file's own edit descriptors
!   loadscards write OUT F|U             writes a small sample file
!
! Formatted records are read with (A8,4E16.8) and written with
! (A8,1P,4E16.8); text lines with (A72), TD lines with (8X,A64).
! Unformatted BNWALO and BEWALO1 cards carry their values after the header
! in one long record.
program loadscards
  implicit none
  character(len=256) :: mode, inname, outname, arg
  logical :: infmt, outfmt

  call get_command_argument(1, mode)
  if (mode == 'copy') then
    call get_command_argument(2, inname)
    call get_command_argument(3, arg)
    infmt = arg(1:1) == 'F'
    call get_command_argument(4, outname)
    call get_command_argument(5, arg)
    outfmt = arg(1:1) == 'F'
    call copyfile(inname, infmt, outname, outfmt)
  else if (mode == 'write') then
    call get_command_argument(2, outname)
    call get_command_argument(3, arg)
    outfmt = arg(1:1) == 'F'
    call writesample(outname, outfmt)
  else
    write (*, '(A)') 'usage: loadscards copy IN F|U OUT F|U | write OUT F|U'
    stop 2
  end if

contains

  subroutine openfiles(inname, infmt, outname, outfmt)
    character(len=*), intent(in) :: inname, outname
    logical, intent(in) :: infmt, outfmt
    if (len_trim(inname) > 0) then
      if (infmt) then
        open (11, file=inname, status='old', form='formatted', action='read')
      else
        open (11, file=inname, status='old', form='unformatted', access='sequential', &
              action='read')
      end if
    end if
    if (outfmt) then
      open (13, file=outname, status='replace', form='formatted')
    else
      open (13, file=outname, status='replace', form='unformatted', access='sequential')
    end if
  end subroutine openfiles

  ! Writes one header or continuation record.
  subroutine putrec(outfmt, name, v)
    logical, intent(in) :: outfmt
    character(len=8), intent(in) :: name
    real, intent(in) :: v(4)
    if (outfmt) then
      write (13, '(A8,1P,4E16.8)') name, v
    else
      write (13) name, v
    end if
  end subroutine putrec

  ! Writes the values after the header of a long-record card.
  subroutine putlong(outfmt, w, n)
    logical, intent(in) :: outfmt
    real, intent(in) :: w(:)
    integer, intent(in) :: n
    real :: v(4)
    integer :: i, j
    if (n <= 0) return
    if (.not. outfmt) then
      write (13) w(1:n)
      return
    end if
    do i = 1, n, 4
      v = 0.0
      do j = 0, 3
        if (i + j <= n) v(j + 1) = w(i + j)
      end do
      call putrec(outfmt, '        ', v)
    end do
  end subroutine putlong

  ! Writes one text line of a TEXT or DATE card.
  subroutine puttext(outfmt, text)
    logical, intent(in) :: outfmt
    character(len=*), intent(in) :: text
    character(len=72) :: line
    line = text
    if (outfmt) then
      write (13, '(A72)') line
    else
      write (13) line
    end if
  end subroutine puttext

  ! Writes one TD text line of r characters.
  subroutine puttd(outfmt, text, r)
    logical, intent(in) :: outfmt
    character(len=*), intent(in) :: text
    integer, intent(in) :: r
    character(len=72) :: line
    line = text
    if (outfmt) then
      write (13, '(8X,A64)') line(1:64)
    else
      write (13) line(1:max(0, min(r, 72)))
    end if
  end subroutine puttd

  subroutine copyfile(inname, infmt, outname, outfmt)
    character(len=*), intent(in) :: inname, outname
    logical, intent(in) :: infmt, outfmt
    character(len=8) :: name
    character(len=72) :: line
    real :: v(4)
    real, allocatable :: w(:)
    integer :: ios, n, k, q3, r3, q4, r4, a, b, cnt, r

    call openfiles(inname, infmt, outname, outfmt)
    do
      if (infmt) then
        read (11, '(A8,4E16.8)', iostat=ios) name, v
      else
        read (11, iostat=ios) name, v
      end if
      if (ios /= 0) exit
      call putrec(outfmt, name, v)
      if (name == 'TEXT' .or. name == 'DATE') then
        n = nint(v(3))
        do k = 1, n
          line = ' '
          if (infmt) then
            read (11, '(A72)') line
          else
            read (11) line
          end if
          if (k == n) line(max(0, min(nint(v(4)), 72)) + 1:) = ' '
          call puttext(outfmt, line)
        end do
      else if (name(1:2) == 'TD') then
        q3 = max(0, nint(v(3)) / 100)
        r3 = mod(nint(v(3)), 100)
        q4 = max(0, nint(v(4)) / 100)
        r4 = mod(nint(v(4)), 100)
        do k = 1, q3 + q4
          r = r4
          if (k <= q3) r = r3
          line = ' '
          if (infmt) then
            read (11, '(8X,A64)') line(1:64)
          else
            read (11) line(1:max(0, min(r, 72)))
          end if
          call puttd(outfmt, line, r)
        end do
      else if (.not. infmt .and. (name == 'BNWALO' .or. name == 'BEWALO1')) then
        a = nint(v(3))
        b = nint(v(4))
        if (name == 'BNWALO') then
          cnt = (a + 1) * b + 4
        else
          cnt = (3 * a + 4) * b + 5
        end if
        if (cnt > 4) then
          allocate (w(cnt - 4))
          read (11) w
          call putlong(outfmt, w, cnt - 4)
          deallocate (w)
        end if
      end if
    end do
    close (11)
    close (13)
  end subroutine copyfile

  subroutine writesample(outname, outfmt)
    character(len=*), intent(in) :: outname
    logical, intent(in) :: outfmt
    character(len=72) :: line
    real :: w(9)
    integer :: lc, i

    call openfiles('', .true., outname, outfmt)
    call putrec(outfmt, 'IDENT   ', [0.0, 1.0, 0.0, 0.0])
    call putrec(outfmt, 'TEXT    ', [0.0, 0.0, 2.0, 20.0])
    call puttext(outfmt, 'WRITTEN BY A PLAIN FORTRAN PROGRAM')
    line = 'SECOND LINE, 20 OF IT'
    line(21:) = ' '
    call puttext(outfmt, line)
    do lc = 1, 3
      call putrec(outfmt, 'BNLOAD  ', [real(lc), 101.0, 1.25e3, -3.5e-2])
      call putrec(outfmt, '        ', [7.0, 0.1, -0.0, 123456.789])
      call putrec(outfmt, 'BELOAD1 ', [real(lc), 12.0, 3.0e-12, 9.87654321e21])
    end do
    call putrec(outfmt, 'TDLOAD  ', [0.0, 4.0, 140.0, 110.0])
    call puttd(outfmt, 'FIRST GROUP LINE OF FORTY CHARACTERS....', 40)
    call puttd(outfmt, 'TEN CHARS.', 10)
    do i = 1, 9
      w(i) = real(i) * 0.5
    end do
    call putrec(outfmt, 'BNWALO  ', [5.0, 1.0, 2.0, 3.0])
    call putlong(outfmt, w, 9)
    call putrec(outfmt, 'BEMASS1 ', [1.0, 2.0, 3.0, 4.0])
    call putrec(outfmt, 'IEND    ', [0.0, 0.0, 0.0, 0.0])
    close (13)
  end subroutine writesample

end program loadscards
