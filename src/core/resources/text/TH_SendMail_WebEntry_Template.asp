<%@ Language=VBScript %>
<%
' Mails a bracket posted by a Tallyhouse 2014 web entry form to the pool
' manager, and a short copy to the entrant's own address when it is a valid
' one. The manager's address and the page shown after a bracket was sent are
' fixed here: a posted field never chooses where mail goes or where the
' browser is sent. Needs JMail 4.4 on the web server.
'
' Posts are counted in the web application's state: at most PostsPerClient
' brackets from one client address in PostWindow seconds, and at most
' CopiesPerAddress copies to one entrant's address a day.
Option Explicit
Const ManagerEmail = "#ManagerEmail#"
Const MailServer = "#MailServer#"
Const RedirectPage = "#RedirectURL#"
Const PostWindow = 600
Const PostsPerClient = 30
Const CopiesPerAddress = 5

Function FieldText(name, maxLength)
    FieldText = Left(CStr(Request.Form(name)), maxLength)
End Function

' One line of plain text: control characters (CR and LF among them) become spaces.
Function OneLine(value)
    Dim re
    Set re = New RegExp
    re.Global = True
    re.Pattern = "[\x00-\x1F\x7F]+"
    OneLine = Trim(re.Replace(value, " "))
End Function

' The labels of the bracket's record and its value end, in any ASCII letter case.
Const RecordLabel = "#RecordLabel#"

' A value as the pool's import reads it: its import box makes line breaks of CR,
' U+2028, U+2029, U+FDD0 and U+FDD1; the import removes NUL, decodes "=" codes of
' punctuation, drops every other "=", and removes character 3, line breaks and TABs.
Function AsRead(value)
    Dim s, i, c, code, out
    s = Replace(value, vbCr, vbLf)
    s = Replace(s, ChrW(&H2028), vbLf)
    s = Replace(s, ChrW(&H2029), vbLf)
    s = Replace(s, ChrW(&HFDD0), vbLf)
    s = Replace(s, ChrW(&HFDD1), vbLf)
    s = Replace(s, Chr(0), "")
    out = ""
    i = 1
    Do While i <= Len(s)
        c = Mid(s, i, 1)
        If c = "=" Then
            If i + 2 <= Len(s) Then
                If InStr("0123456789ABCDEFabcdef", Mid(s, i + 1, 1)) > 0 And _
                   InStr("0123456789ABCDEFabcdef", Mid(s, i + 2, 1)) > 0 Then
                    code = CInt("&H" & Mid(s, i + 1, 2))
                    If InStr(" !""#$%&'()*+,-./:;<>?@^_`{|}~", Chr(code)) > 0 Then
                        out = out & Chr(code)
                        i = i + 2
                    End If
                End If
            End If
        ElseIf c <> Chr(3) And c <> vbLf And c <> vbTab Then
            out = out & c
        End If
        i = i + 1
    Loop
    AsRead = out
End Function

' Refuses a value that, as it stands in the record and is read by the pool's
' import, holds a record label or value end (the ":END" that closes it included).
Sub RefuseLabels(caption, value)
    Dim re, readText, found
    readText = AsRead(value)
    Set re = New RegExp
    re.IgnoreCase = False
    re.Pattern = RecordLabel
    Set found = re.Execute(readText & ":END")
    If found.Count > 0 Then
        If found(0).FirstIndex < Len(readText) Then
            Page "Bracket not sent", caption & " cannot hold the text """ & found(0).Value & """."
        End If
    End If
End Sub

Function FieldValue(value)
    FieldValue = OneLine(value)
End Function

Function Matches(value, pattern)
    Dim re
    Set re = New RegExp
    re.IgnoreCase = True
    re.Pattern = pattern
    Matches = re.Test(value)
End Function

' The address rule of the program and its web server: a local part of dot-atom
' text (letters, digits and !#$%&'*+/=?^_`{|}~- in dot-separated atoms, at most 64
' characters), "@", and a domain of at least two dot-separated labels of letters,
' digits and inner hyphens; at most 254 characters. No quoted local parts, no IP
' literals, no comments.
Const EmailPattern = "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"
Function ValidEmail(value)
    Dim re
    Set re = New RegExp
    re.IgnoreCase = False
    re.Pattern = EmailPattern
    ValidEmail = Len(value) <= 254 And InStr(value, "@") <= 65 And re.Test(value)
End Function

' Counts one use of the key when it has not reached its limit in the window
' (seconds); True when it was counted.
Function Take(key, limit, window)
    Dim stored, parts, started, count, secs
    secs = DateDiff("s", #1/1/2000#, Now())
    Application.Lock
    stored = CStr(Application("TH_" & key))
    started = 0
    count = 0
    If stored <> "" Then
        parts = Split(stored, "|")
        started = CLng(parts(0))
        count = CLng(parts(1))
    End If
    If secs - started >= window Then
        started = secs
        count = 0
    End If
    If count < limit Then
        Application("TH_" & key) = started & "|" & (count + 1)
        Take = True
    Else
        Take = False
    End If
    Application.UnLock
End Function

Sub Page(title, message)
    Response.ContentType = "text/html"
    Response.Write "<!DOCTYPE html><html><head><meta charset=""utf-8""><title>" & Server.HTMLEncode(title) & _
        "</title></head><body><h1>" & Server.HTMLEncode(title) & "</h1><p>" & Server.HTMLEncode(message) & _
        "</p></body></html>"
    Response.End
End Sub

If Request.ServerVariables("REQUEST_METHOD") <> "POST" Then Page "Bracket not sent", "Please send your bracket from the entry form."
If ManagerEmail = "" Then Page "Bracket not sent", "This entry form has no pool manager address. Please tell your pool manager."

Dim name, email, emailValid, picks, record, i, info, tie, title, message
name = FieldValue(FieldText("field0", 100))
RefuseLabels "Name", name
If name = "" Then Page "Bracket not sent", "Please enter your name."
' Taken whole, never cut: an address too long for the rule is refused, not shortened.
email = Replace(OneLine(CStr(Request.Form("field1"))), " ", "")
RefuseLabels "E-mail", email
emailValid = ValidEmail(email)
If email <> "" And Not emailValid Then Page "Bracket not sent", "Please enter a valid e-mail address."
picks = FieldText("picks", 1024)
If Not Matches(picks, "^[0-9]{1,2}(,[0-9]{1,2}){0,66}$") Then Page "Bracket not sent", "The bracket is not complete or not valid."

record = "JavaName:" & name & ":END" & vbLf
If emailValid Then record = record & "JavaEmail:" & email & ":END" & vbLf Else record = record & "JavaEmail::END" & vbLf
For i = 2 To 6
    info = FieldValue(FieldText("field" & i, 1000))
    RefuseLabels "Info " & (i - 1), info
    If info <> "" Then record = record & "JavaInfo" & (i - 1) & ":" & info & ":END" & vbLf
Next
tie = Replace(FieldValue(FieldText("tiebreaker", 20)), " ", "")
RefuseLabels "Tiebreaker", tie
If tie <> "" Then record = record & "JavaTiebreaker:" & tie & ":END" & vbLf
record = record & "JavaData:" & picks & ":END" & vbLf

If Not Take("client:" & Request.ServerVariables("REMOTE_ADDR"), PostsPerClient, PostWindow) Then
    Response.Status = "429 Too Many Requests"
    Page "Bracket not sent", "Too many brackets were sent from your address in a short time. Please try again later."
End If

title = OneLine(FieldText("pool_title", 200))
If title = "" Then title = "Tallyhouse"

Set message = Server.CreateObject("JMail.Message")
message.Silent = True
message.From = Split(ManagerEmail, ",")(0)
If emailValid Then message.ReplyTo = email
message.AddRecipient ManagerEmail
message.Subject = "Web Entry: " & title & " - " & name
message.Body = record
If Not message.Send(MailServer) Then Page "Bracket not sent", "The e-mail could not be sent. Please try again later."
' The entrant's copy: fixed wording and the picks as numbers, nothing else that
' was typed, only to the bracket's own address and only so often.
If emailValid Then
    If Take("copy:" & LCase(email), CopiesPerAddress, 86400) Then
        message.ClearRecipients
        message.ReplyTo = ""
        message.AddRecipient email
        message.Subject = "Your Tallyhouse bracket was received"
        message.Body = "Your bracket was received and sent to the pool manager." & vbLf & vbLf & _
            "Your picks, as team numbers of games 1 to 67:" & vbLf & picks & vbLf & vbLf & _
            "If you did not send a bracket, you can ignore this message." & vbLf
        message.Send MailServer
    End If
End If

If RedirectPage <> "" Then
    Response.Redirect RedirectPage
Else
    Page "Bracket received", "Your bracket was sent to the pool manager. Thank you!"
End If
%>
